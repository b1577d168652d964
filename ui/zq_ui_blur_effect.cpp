/*
 * Captures the camera output of one frame and turns it into a blurred picture. Enabling hooks the
 * begin and end of the pipeline's frame: the begin step takes srcRT and attaches Capture to the
 * cameras, Capture copies their image into it, and the end step runs ProcessBlurEffect into destRT
 * and disables the component, which removes the hooks. The shader loads asynchronously; until it
 * arrives the picture is copied without blur. The blur methods return their working textures to
 * the temporary pool before they end, while destRT is kept after the run.
 */
#include "ui/zq_ui_blur_effect.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/command_buffer.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "resources/assets/addressable_asset_manager.h"

#include <algorithm>
#include <string>

namespace zq {

namespace {
using AAM = AddressableAssetManager;

// Removal builds the callback anew from the same object and method instead of storing it, so it
// relies on two such callbacks comparing equal.
RenderPipeline::FrameCallback frameCallback(ZqUIBlurEffect* self,
                                            void (ZqUIBlurEffect::*m)(ScriptableRenderContext&,
                                                                      const std::vector<Camera*>&)) {
    return RenderPipeline::FrameCallback::of(self, m);
}

// A scene-view camera in the list makes both frame steps return early, so that frame neither
// captures nor uses up the switch-on.
bool anySceneView(const std::vector<Camera*>& cameras) {
    return std::any_of(cameras.begin(), cameras.end(),
                       [](const Camera* c) { return c->cameraType == CameraType::SceneView; });
}
} // namespace

// The copy gets an alive_ flag of its own from the member initializer, so destroying one object
// does not call off the other's shader load.
ZqUIBlurEffect::ZqUIBlurEffect(const ZqUIBlurEffect& o)
    : Component(o), shader(o.shader), blurType(o.blurType), downSample(o.downSample),
      blurSpread(o.blurSpread), iterations(o.iterations), shaderName(o.shaderName), useBlur(o.useBlur) {}

// A shader load may still be under way; its callback tests this flag before it touches the object.
ZqUIBlurEffect::~ZqUIBlurEffect() { *alive_ = false; }

const std::shared_ptr<Material>& ZqUIBlurEffect::material() {
    // While there is no shader this is tried again on each call, so the material appears with the
    // first call after the load.
    if (!mat_ && shader) {
        mat_ = std::make_shared<Material>(shader);
        mat_->name = "ZqUIBlurEffect";
    }
    return mat_;
}

// Called by onEnable as well as by the engine, so it must bear repeating: a second load would take
// a second hold, and onDestroy gives back just one.
void ZqUIBlurEffect::start() {
    if (!camera.get()) camera = gameObject().getComponent<Camera>();
    if (requested_ || shader) return;
    requested_ = true;
    std::weak_ptr<bool> alive = alive_;
    // Copied because the callback may need the address after the component and its shaderName are
    // gone.
    const std::string address = shaderName;
    std::function<void(const std::shared_ptr<Shader>&)> ready = [this, alive,
                                                                 address](const std::shared_ptr<Shader>& s) {
        // If the component went away during the load, its onDestroy can no longer return this
        // hold, so it is given back here. The flag is tested before destroyed(), which reads the
        // object.
        auto a = alive.lock();
        if (!a || !*a || destroyed()) {
            AAM::Release(address);
            return;
        }
        shader = s;
    };
    try {
        AAM::LoadReleasingOnFailure(
            address,
            [&](const AAM::TextAction& fail) {
                return AAM::LoadAsync<Shader>(address, nullptr, ready, fail, false);
            },
            nullptr);
    } catch (const std::exception& e) {
        // Lets the next enable try the load again.
        requested_ = false;
        EngineLog::instance().error("ZqUIBlurEffect: the shader " + address + " cannot load: " + e.what());
    }
}

void ZqUIBlurEffect::onEnable() {
    // The first capture follows its switch-on in the same frame, before the
    // component's first start: take the camera and ask for the shader now.
    start();
    auto& p = RenderPipeline::current();
    p.addBeginFrameRendering(frameCallback(this, &ZqUIBlurEffect::OnBeginFrame));
    p.addEndFrameRendering(frameCallback(this, &ZqUIBlurEffect::OnEndFrame));
}

void ZqUIBlurEffect::onDisable() {
    auto& p = RenderPipeline::current();
    p.removeBeginFrameRendering(frameCallback(this, &ZqUIBlurEffect::OnBeginFrame));
    p.removeEndFrameRendering(frameCallback(this, &ZqUIBlurEffect::OnEndFrame));
    // Disabling can fall between the begin and end of a frame, when cameras still carry the action
    // and srcRT is still out of the pool. After a completed OnEndFrame both are already cleared
    // and this does nothing.
    for (auto& c : capturing_)
        if (Camera* cam = c.get())
            cam->RemoveCaptureAction(Camera::CaptureAction::of(this, &ZqUIBlurEffect::Capture));
    capturing_.clear();
    if (srcRT) {
        RenderTexture::ReleaseTemporary(srcRT);
        srcRT.reset();
    }
}

void ZqUIBlurEffect::onDestroy() {
    mat_.reset();
    // Without a shader there is nothing to give back yet; one that arrives later is released by
    // the callback in start.
    if (shader) {
        shader.reset();
        // Not after the asset layer let every hold go (the client's shut-down).
        if (AAM::CountOf(shaderName) > 0) AAM::Release(shaderName);
    }
}

void ZqUIBlurEffect::OnBeginFrame(ScriptableRenderContext&, const std::vector<Camera*>& cameras) {
    if (anySceneView(cameras)) return;
    const auto action = Camera::CaptureAction::of(this, &ZqUIBlurEffect::Capture);
    for (Camera* c : cameras) {
        // Removed before it is added, so that a camera met again does not run the capture twice.
        c->RemoveCaptureAction(action);
        c->AddCaptureAction(action);
        capturing_.push_back(c);
    }
    if (!srcRT) {
        const auto& s = Engine::current().screen();
        srcRT = RenderTexture::GetTemporary(s.width, s.height, 0);
        srcRT->name = "srcRT";
    }
}

void ZqUIBlurEffect::Capture(const RenderTargetIdentifier& source, CommandBuffer& cmd) {
    // The cameras share one srcRT and each copy overwrites the one before, so the picture that
    // remains is from the camera copied last.
    if (srcRT) cmd.Blit(source, srcRT);
}

void ZqUIBlurEffect::OnEndFrame(ScriptableRenderContext&, const std::vector<Camera*>& cameras) {
    if (anySceneView(cameras)) return;
    const auto action = Camera::CaptureAction::of(this, &ZqUIBlurEffect::Capture);
    for (auto& c : capturing_)
        if (Camera* cam = c.get()) cam->RemoveCaptureAction(action);
    capturing_.clear();
    if (srcRT) {
        // The blits change the active render target, so it is saved here and put back after them
        // for whatever renders next.
        auto active = RenderTexture::active();
        ProcessBlurEffect(srcRT);
        RenderTexture::ReleaseTemporary(srcRT);
        srcRT.reset();
        RenderTexture::setActive(active);
    }
    // One capture per switch-on.
    setEnabled(false);
}

// Shifting by a negative count or by the full width of an int is undefined, hence the clamp. A
// downSample of 2 quarters each side: 1920 becomes 480.
int ZqUIBlurEffect::shift() const { return std::clamp(downSample, 0, 15); }

std::shared_ptr<RenderTexture> ZqUIBlurEffect::working(const std::shared_ptr<Texture>& like, int width,
                                                       int height) const {
    auto rt = std::dynamic_pointer_cast<RenderTexture>(like);
    // A small source can shift down to nothing (200 >> 8 is 0), so each side is kept at 1 or more.
    // The format follows a render texture source; other textures get the default.
    return RenderTexture::GetTemporary(std::max(width, 1), std::max(height, 1), 0,
                                       rt ? rt->format() : RenderTextureFormat::Default);
}

void ZqUIBlurEffect::ProcessBlurEffect(const std::shared_ptr<Texture>& source) {
    // The target is made once and reused until someone resets destRT. It is a fixed square, so the
    // picture is stretched to 512 by 512 whatever the screen's shape.
    if (!destRT) {
        RenderTextureDescriptor d;
        d.width = d.height = 512;
        d.useMipMap = false;
        destRT = RenderTexture::GetTemporary(d);
        destRT->name = "blurRT" + std::to_string(Engine::current().random().range(0, 100000));
    }
    bool blur = useBlur;
    if (blur && !material()) {
        // Without its shader the picture can only be copied.
        if (!warnedNoShader_)
            EngineLog::instance().warning("ZqUIBlurEffect: the shader " + shaderName +
                                          " is not at hand; the picture is copied without blur");
        warnedNoShader_ = true;
        blur = false;
    }
    if (!blur) {
        Graphics::Blit(source, destRT);
        return;
    }
    destRT->DiscardContents();
    if (!source) return;
    switch (blurType) {
    case BlurType::GaussianBlur:
        GaussianBlur(source, destRT);
        break;
    case BlurType::GrainyBlur:
        GrainyBlur(source, destRT);
        break;
    case BlurType::KawaseBlur:
        KawaseBlur(source, destRT);
        break;
    case BlurType::DualKawaseBlur:
        DualKawaseBlur(source, destRT);
        break;
    }
}

void ZqUIBlurEffect::GaussianBlur(const std::shared_ptr<Texture>& source,
                                  const std::shared_ptr<RenderTexture>& destination) {
    const auto& m = material();
    const int w = source->width >> shift(), h = source->height >> shift();
    auto a = working(source, w, h), b = working(source, w, h);
    Graphics::Blit(source, a);
    // Each iteration blurs along y from a into b, then along x from b back into a. The result is
    // therefore in a after any number of iterations, and with none a holds the plain downscaled
    // copy.
    for (int i = 0; i < iterations; ++i) {
        m->SetVector("_offsets", {0, blurSpread, 0, 0});
        Graphics::Blit(a, b, m, 2);
        m->SetVector("_offsets", {blurSpread, 0, 0, 0});
        Graphics::Blit(b, a, m, 2);
    }
    Graphics::Blit(a, destination);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
}

void ZqUIBlurEffect::GrainyBlur(const std::shared_ptr<Texture>& source,
                                const std::shared_ptr<RenderTexture>& destination) {
    const auto& m = material();
    auto t = working(source, source->width >> shift(), source->height >> shift());
    Graphics::Blit(source, t);
    // The iteration count goes to the shader, so one blit does the whole blur.
    m->SetInt("_Iteration", iterations);
    // The radius becomes a fraction of the source height: 0.6 on 1080 lines gives about 0.00056.
    m->SetFloat("_BlurRadius", blurSpread / static_cast<float>(std::max(source->height, 1)));
    Graphics::Blit(t, destination, m, 0);
    RenderTexture::ReleaseTemporary(t);
}

void ZqUIBlurEffect::KawaseBlur(const std::shared_ptr<Texture>& source,
                                const std::shared_ptr<RenderTexture>& destination) {
    const auto& m = material();
    const int w = source->width >> shift(), h = source->height >> shift();
    auto a = working(source, w, h), b = working(source, w, h);
    Graphics::Blit(source, a);
    // The offset grows by 1 / downSample a pass; without downsampling, by 1.
    const float step = static_cast<float>(std::max(shift(), 1));
    for (int i = 0; i < iterations; ++i) {
        // With blurSpread 0.6 and downSample 2 the passes use offsets 0.06, 0.56, 1.06 and so on.
        m->SetFloat("_Offset", blurSpread / 10 + static_cast<float>(i) / step);
        if (i % 2 == 0) Graphics::Blit(a, b, m, 1);
        else Graphics::Blit(b, a, m, 1);
    }
    // The passes alternate between the two textures: one iteration ends in b, two end in a, and
    // none leaves the copy in a.
    Graphics::Blit(iterations % 2 == 0 ? a : b, destination);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
}

void ZqUIBlurEffect::DualKawaseBlur(const std::shared_ptr<Texture>& source,
                                    const std::shared_ptr<RenderTexture>& destination) {
    const auto& m = material();
    m->SetFloat("_Offset", blurSpread);
    // At least one level is built, so the downscaling pass runs even with iterations at 0.
    const int n = std::max(iterations, 1);
    int w = std::max(source->width >> shift(), 1), h = std::max(source->height >> shift(), 1);
    std::vector<std::shared_ptr<RenderTexture>> down, up;
    std::shared_ptr<Texture> last = source;
    // Each level halves the one before: a 1920 by 1080 source with downSample 2 and three levels
    // gives 480 by 270, 240 by 135 and 120 by 67.
    for (int i = 0; i < n; ++i) {
        down.push_back(working(source, w, h));
        down.back()->name = "mipdown" + std::to_string(i);
        up.push_back(working(source, w, h));
        up.back()->name = "mipup" + std::to_string(i);
        Graphics::Blit(last, down.back(), m, 3);
        last = down.back();
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    // The way back up starts one level above the smallest, which last already holds. Three levels
    // draw up[1] and then up[0]; a single level skips the loop and goes straight to the
    // destination.
    for (int i = n - 2; i >= 0; --i) {
        Graphics::Blit(last, up[static_cast<std::size_t>(i)], m, 4);
        last = up[static_cast<std::size_t>(i)];
    }
    Graphics::Blit(last, destination);
    // Released only after the final blit, because last points at one of these textures.
    for (auto& t : down) RenderTexture::ReleaseTemporary(t);
    for (auto& t : up) RenderTexture::ReleaseTemporary(t);
}

} // namespace zq
