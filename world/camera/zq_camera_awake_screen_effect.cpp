/*
 * Runs a timed blur transition by sending the main camera into a temporary texture and showing a
 * half-size, blurred copy on a full-screen image. awake() requests the shader, builds the image
 * and takes over the camera; update() then follows the curve and redraws the copy each frame. The
 * clock does not wait for the shader: until OnShader() has made the material, frames pass without
 * a blit. onDisable() gives back the shader, the camera and the source texture, while the blurred
 * texture stays until onDestroy().
 */
#include "world/camera/zq_camera_awake_screen_effect.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/extensions/zq_eng_extension.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "resources/assets/addressable_asset_manager.h"
#include "ui/zq_ui_mgr.h"
#include "world/quality/zq_game_const.h"

namespace zq {

namespace {

UniversalAdditionalCameraData* uiCameraData() {
    ZqUIMgr* mgr = ZqUIMgr::Instance();
    Transform* t = mgr ? mgr->uiCamera() : nullptr;
    return t ? t->gameObject().getComponent<UniversalAdditionalCameraData>() : nullptr;
}

} // namespace

// The textures, the shader and alive_ keep their defaults, so a copy does not give back what the
// original holds and has a life flag of its own.
ZqCameraAwakeScreenEffect::ZqCameraAwakeScreenEffect(const ZqCameraAwakeScreenEffect& o)
    : Component(o), Progress(o.Progress), BlurIterations(o.BlurIterations), BlurSpread(o.BlurSpread),
      Eclosion(o.Eclosion), StartProgress(o.StartProgress), Curve(o.Curve), _shaderPath(o._shaderPath) {}

ZqCameraAwakeScreenEffect::~ZqCameraAwakeScreenEffect() { *alive_ = false; }

Vector2 ZqCameraAwakeScreenEffect::GetFitSize() { return ZqUIMgr::GetFitSize(); }

void ZqCameraAwakeScreenEffect::awake() {
    Engine& engine = Engine::current();
    _openTime = engine.time().time();
    _canUpdate = true;
    Progress = static_cast<float>(StartProgress);

    // A shader that comes after the component was switched off or destroyed
    // goes back at once.
    std::weak_ptr<bool> alive = alive_;
    // Copied so that the callback can release the address without reading a component that may be
    // gone.
    const std::string path = _shaderPath;
    std::function<void(const std::shared_ptr<Shader>&)> ready = [this, alive,
                                                                 path](const std::shared_ptr<Shader>& s) {
        auto a = alive.lock();
        // The flag must be tested before disabled_, which is a member and may only be read while
        // the component lives.
        if (!a || !*a || disabled_) {
            AddressableAssetManager::Release(path);
            return;
        }
        OnShader(s);
    };
    // A load that throws is only logged: ProcessPicture() then has no material and skips its
    // blits, but update() still runs the curve and sends the end event.
    try {
        // A load that fails gives its hold back by itself.
        AddressableAssetManager::LoadReleasingOnFailure(
            path,
            [&](const AddressableAssetManager::TextAction& fail) {
                return AddressableAssetManager::LoadAsync<Shader>(path, nullptr, ready, fail, false);
            },
            nullptr);
    } catch (const std::exception& e) {
        EngineLog::instance().error("ZqCameraAwakeScreenEffect: the shader " + path +
                                    " cannot load: " + e.what());
    }

    GameObject& bg = GameObject::create("BlurBg");
    bg.addComponent<RectTransform>();
    auto& img = bg.addComponent<RawImage>();
    // destRT_ is not made until ProcessPicture() first runs, which then hands it to this image.
    img.texture = destRT_;
    rawImg_ = img;
    bg.setLayer(ZqGameConst::Layer_UI());
    bg.transform().setParent(&transform(), true);
    ZqFw::ZqEngExtension::LocalNormalize(&bg.transform());
    bg.transform().setAsLastSibling();
    bg.getComponent<RectTransform>()->setSizeDelta(GetFitSize());

    if (!srcRT_) {
        if (Camera* main = Camera::main()) {
            srcRT_ = RenderTexture::GetTemporary(engine.screen().width, engine.screen().height, 0);
            srcRT_->name = "srcRT";
            main->targetTexture = srcRT_;
            mainCamera_ = main;
            // The UI alone draws to the screen meanwhile.
            if (auto* ui = uiCameraData()) ui->renderType = CameraRenderType::Base;
        } else {
            EngineLog::instance().warning(
                "ZqCameraAwakeScreenEffect: no main camera; the transition shows nothing but still ends");
        }
    }
    if (_awakeMat) _awakeMat->SetFloat("_Eclosion", Eclosion);
}

void ZqCameraAwakeScreenEffect::OnShader(const std::shared_ptr<Shader>& shader) {
    _shader = shader;
    _awakeMat = std::make_shared<Material>(shader);
    _awakeMat->name = "AwakeScreenEffect";
    _awakeMat->SetFloat("_Eclosion", Eclosion);
}

void ZqCameraAwakeScreenEffect::update() {
    if (!_canUpdate) return;
    // This tests the Progress left by the previous update, so the event goes out one update after
    // the limit was passed; clearing _canUpdate keeps it from being sent again.
    const bool goesOn = StartProgress == 0 ? Progress <= 1 : Progress >= 0;
    if (!goesOn) {
        _canUpdate = false;
        ZqEventMgr::Instance().SendEvent(ZqEventType::STORYLINE_TRANSITION_END);
        return;
    }
    const double now = Engine::current().time().time();
    // The 0.01 carries Progress past the limit when the curve stops exactly on it. With
    // StartProgress 0 and a curve that reaches 1 at unit 1, 5 s give 1 + 0.01 = 1.01, and the next
    // update ends the transition.
    Progress = Curve.Evaluate(static_cast<float>((now - _openTime) / kSecondsPerCurveUnit)) +
               (StartProgress == 0 ? 0.01f : -0.01f);
    ProcessPicture();
}

void ZqCameraAwakeScreenEffect::ProcessPicture() {
    if (!srcRT_) return;
    const int w = srcRT_->width / 2, h = srcRT_->height / 2;
    if (!destRT_) {
        destRT_ = RenderTexture::GetTemporary(w, h, 0);
        destRT_->name = "blurRT";
        if (RawImage* img = rawImg_.get()) img->texture = destRT_;
    }
    // Beyond 1 the last picture stays on the image.
    if (!_awakeMat || Progress > 1) return;
    _awakeMat->SetFloat("_Progress", Progress);
    if (Progress >= 1) {
        Graphics::Blit(srcRT_, destRT_);
        return;
    }
    auto t = RenderTexture::GetTemporary(w, h, 0);
    Graphics::Blit(srcRT_, destRT_, _awakeMat, 0);
    // The blur narrows as Progress rises: at Progress 0.25 and BlurSpread 1 the offset is 0.75.
    // Each round blurs along y into t and along x back, so the result always ends in destRT_.
    const float o = (1 - Progress) * BlurSpread;
    for (int i = 0; i < BlurIterations; ++i) {
        _awakeMat->SetVector("_offsets", {0, o, 0, 0});
        Graphics::Blit(destRT_, t, _awakeMat, 1);
        _awakeMat->SetVector("_offsets", {o, 0, 0, 0});
        Graphics::Blit(t, destRT_, _awakeMat, 1);
    }
    RenderTexture::ReleaseTemporary(t);
}

void ZqCameraAwakeScreenEffect::ReleaseShader() {
    _awakeMat.reset();
    // An arrived shader holds its address once.
    // Not after the asset layer let every hold go (the client's shut-down).
    if (_shader && AddressableAssetManager::CountOf(_shaderPath) > 0)
        AddressableAssetManager::Release(_shaderPath);
    _shader.reset();
}

// disabled_ is set first, so a shader that arrives later is released by the callback.
void ZqCameraAwakeScreenEffect::onDisable() {
    disabled_ = true;
    ReleaseShader();
    // The target is cleared only if it is still this effect's texture; one set by other code since
    // then is left alone.
    if (Camera* main = mainCamera_.get(); main && main->targetTexture == srcRT_)
        main->targetTexture = nullptr;
    mainCamera_.reset();
    if (srcRT_) {
        RenderTexture::ReleaseTemporary(srcRT_);
        srcRT_.reset();
        if (auto* ui = uiCameraData()) ui->renderType = CameraRenderType::Overlay;
    }
}

void ZqCameraAwakeScreenEffect::onDestroy() {
    if (destRT_) {
        RenderTexture::ReleaseTemporary(destRT_);
        destRT_.reset();
    }
}

} // namespace zq
