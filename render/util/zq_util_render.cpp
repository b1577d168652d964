/*
 * Forwards rendering switches to the current pipeline's features, a camera's post-processing
 * layer, the scene's render settings, the fog of war and the GPU instancing code. Targets are
 * looked up anew on each call, so a missing pipeline asset, layer or fog instance turns the call
 * into a no-op, while SetRenderFeatureEvent and GetRenderTexture throw on arguments they cannot
 * use. The state kept here between calls is the reflection record, which SetCustomReflection
 * shares with its load callback. A texture from GetRenderTexture belongs to the temporary pool and
 * goes back through ReleaseRT.
 */
#include "render/util/zq_util_render.h"

#include "core/common/zq_singleton.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/cubemap.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_objects.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/scriptable_renderer_feature.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/instancing/renderer_manager.h"
#include "render/features/fog_of_war.h"
#include "render/features/vad_gpu_instance_group.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/assets/zq_res_type.h"

#include <stdexcept>

namespace zq {

namespace {

// Returns a copy of the list, whose shared pointers keep the features alive while a caller walks
// it. Without an asset or a renderer 0 the list is empty and the callers' loops do nothing.
std::vector<std::shared_ptr<ScriptableRendererFeature>> features() {
    auto asset = QualitySettings::current().renderPipeline();
    ScriptableRenderer* r = asset ? asset->GetRenderer(0) : nullptr;
    return r ? r->rendererFeatures() : std::vector<std::shared_ptr<ScriptableRendererFeature>>{};
}

PostProcessLayer* layerOf(Transform* t) {
    return t ? t->gameObject().getComponent<PostProcessLayer>() : nullptr;
}

// The reflection requests of the run: the latest one and the map held.
struct Reflection : ZqSingleton<Reflection> {
    // Number of the newest request; a callback carrying another number is out of date.
    int latest = 0;
    // Name to unload when the next map takes over; empty until a first map has arrived.
    std::string held;
};

} // namespace

void ZqUtilRender::SetRenderFeature(const std::string& name, bool isActive) {
    for (auto& f : features())
        if (f->name == name) {
            f->SetActive(isActive);
            return;
        }
}

void ZqUtilRender::SetRenderFeatureEvent(const std::string& name, int eventId) {
    // Matches are collected first and changed only after the whole list has passed the type check,
    // so a throw halfway leaves every event as it was.
    std::vector<RenderObjects*> chosen;
    for (auto& f : features()) {
        if (f->name != name) continue;
        auto* ro = dynamic_cast<RenderObjects*>(f.get());
        if (!ro)
            throw std::invalid_argument("SetRenderFeatureEvent: the feature \"" + name + "\" is a " +
                                        f->typeName() + ", not a render-objects feature");
        chosen.push_back(ro);
    }
    for (RenderObjects* ro : chosen) ro->settings.Event = static_cast<RenderPassEvent>(eventId);
}

void ZqUtilRender::SetPostProcessing(Transform* transCamera, bool isOpen) {
    if (PostProcessLayer* l = layerOf(transCamera)) l->setEnabled(isOpen);
}

void ZqUtilRender::SetPostProcessingFXAA(Transform* transCamera, bool isOpen) {
    PostProcessLayer* l = layerOf(transCamera);
    if (!l) return;
    // Switching off resets the mode alone; the flags below keep what an earlier switch-on gave
    // them.
    if (!isOpen) {
        l->antialiasingMode = PostProcessLayer::Antialiasing::None;
        return;
    }
    l->antialiasingMode = PostProcessLayer::Antialiasing::FastApproximateAntialiasing;
    l->fastApproximateAntialiasing.fastMode = true;
    l->fastApproximateAntialiasing.keepAlpha = true;
    l->stopNaNPropagation = true;
}

std::shared_ptr<RenderTexture> ZqUtilRender::GetRenderTexture(int width, int height, int depthBuffer) {
    // Both limits are valid sides: 1 and 16384 pass, 0 and 16385 throw. The depth bits go into the
    // descriptor as given.
    for (int side : {width, height})
        if (side < 1 || side > kMaxTextureSide)
            throw std::invalid_argument("GetRenderTexture: " + std::to_string(width) + "x" +
                                        std::to_string(height) + " is not within 1 to " +
                                        std::to_string(kMaxTextureSide) + " a side");
    RenderTextureDescriptor d;
    d.width = width;
    d.height = height;
    d.depthBufferBits = depthBuffer;
    d.colorFormat = RenderTextureFormat::ARGB32;
    d.useMipMap = false;
    d.autoGenerateMips = false;
    auto rt = RenderTexture::GetTemporary(d);
    // A pooled texture may still carry its last user's pixels, so the caller must draw or clear
    // before reading from it.
    rt->DiscardContents();
    return rt;
}

void ZqUtilRender::ReleaseRT(const std::shared_ptr<RenderTexture>& rt) {
    if (rt) RenderTexture::ReleaseTemporary(rt);
}

void ZqUtilRender::SetNgssShadow(Transform*, bool) {}

void ZqUtilRender::SetCustomReflection(const std::string& resName) {
    ZqResMgr* res = ZqResMgr::Instance();
    if (!res) return;
    // Counted up before the load starts, so the callback finds the right number even if it runs
    // inside LoadCubemap. With requests 1 and 2 under way latest is 2, and the answer to 1 is
    // dropped whenever it comes.
    const int request = ++Reflection::Instance().latest;
    res->LoadCubemap(
        resName,
        [request, resName](const std::shared_ptr<Cubemap>& map) {
            auto& state = Reflection::Instance();
            ZqResMgr* mgr = ZqResMgr::Instance();
            // A null map ends here too, even for the newest request: the reflection in use and the
            // held name stay as they were.
            if (request != state.latest || !map) {
                // An older request arriving late: its hold goes back at once.
                if (mgr) mgr->Unload(static_cast<int>(ZqFw::ZqResType::Cubemap), resName);
                return;
            }
            // The former map is let go only once its successor is here. This also runs when
            // resName is the name already held.
            if (!state.held.empty() && mgr)
                mgr->Unload(static_cast<int>(ZqFw::ZqResType::Cubemap), state.held);
            state.held = resName;
            auto& settings = RenderSettings::current();
            settings.customReflection = map;
            settings.defaultReflectionMode = DefaultReflectionMode::Custom;
            settings.UpdateEnvironment();
        },
        true);
    // Does not wait for the load: unless the callback has already run, this refreshes the
    // environment with the reflection still in place.
    RenderSettings::current().UpdateEnvironment();
}

void ZqUtilRender::SetUIActorRenderSettings() {
    auto& settings = RenderSettings::current();
    // Flat mode takes its one colour from the sky colour, so the two are set together. The former
    // values are not kept here.
    settings.ambientMode = AmbientMode::Flat;
    settings.ambientSkyColor = Color{1, 1, 1, 1};
}

void ZqUtilRender::ClearLandFog(const std::vector<int>& listOpen) {
    if (FogOfWar* f = FogOfWar::instance()) f->ClearFog(listOpen);
}

void ZqUtilRender::RestLandFog(const std::vector<int>& listInit) {
    if (FogOfWar* f = FogOfWar::instance()) f->ResetFog(listInit);
}

void ZqUtilRender::SelectLandFog(int index) {
    if (FogOfWar* f = FogOfWar::instance()) f->SelectArea(index);
}

void ZqUtilRender::CancelSelectLandFog() {
    if (FogOfWar* f = FogOfWar::instance()) f->CancelSelectArea();
}

void ZqUtilRender::OpenGpuInstancGrass(Transform* trans, bool isOpen) {
    if (!trans) return;
    for (VAD_GPUInstanceGroup* g : trans->gameObject().getComponents<VAD_GPUInstanceGroup>())
        g->setEnabled(isOpen);
}

void ZqUtilRender::SetGPUSkinningIgnoreTimeScale(bool ignoreTimeScale) {
    EasyGPUInstancing::RendererManager::setIgnoreTimeScale(ignoreTimeScale);
}

} // namespace zq
