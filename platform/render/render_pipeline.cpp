/*
 * Turns the player loop's Render phase into a frame record: renderFrame sorts the base cameras,
 * runs renderCamera for each and for its stacked overlays, then the captures, and finally swaps
 * the finished record out. renderCamera fires the callbacks, culls the registered renderers into
 * two queue lists and lets the pipeline asset's renderer run its passes. These steps share one
 * context, one RenderingData and the record being built, so the order in which sink, target and
 * camera record are set matters. Cameras and renderers are held as raw pointers and have to be
 * removed before they die.
 */
#include "platform/render/render_pipeline.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen_projection.h"
#include "platform/render/camera.h"
#include "platform/render/camera_command_buffers.h"
#include "platform/render/command_buffer.h"
#include "platform/render/drawing_settings.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_pass_event.h"
#include "platform/render/renderer.h"
#include "platform/render/renderer_visibility.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"

#include <algorithm>

namespace zq {

namespace {
// The last queue counted as opaque: 2500 goes to the opaque list, 2501 to the transparent one.
constexpr int kLastOpaqueQueue = 2500;
} // namespace

RenderPipeline::RenderPipeline(Engine& engine) : engine_(engine) {
    asset_ = std::make_shared<UniversalRenderPipelineAsset>();
    asset_->renderers.push_back(std::make_shared<ScriptableRenderer>());
    context_.setSink(&current_.immediate);
    context_.beginTarget({"Screen", engine.screen().width, engine.screen().height}, nullptr);
    // The lambda holds this, so the destructor has to remove the system.
    system_ = engine.playerLoop().addSystem(Phase::Render, "render pipeline", [this] { renderFrame(); });
    // Input placed at world points lands where the main camera shows them.
    ScreenProjection::of(engine).worldToScreen = [](Vector3 world) -> std::optional<Vector2> {
        const Camera* cam = Camera::main();
        if (!cam) return std::nullopt;
        const Vector3 s = cam->WorldToScreenPoint(world);
        return Vector2{s.x, s.y};
    };
}

RenderPipeline::~RenderPipeline() {
    engine_.playerLoop().removeSystem(system_);
    if (auto* projection = engine_.findExtension<ScreenProjection>()) projection->worldToScreen = nullptr;
    context_.releaseTemporaries();
}

void RenderPipeline::setAsset(std::shared_ptr<UniversalRenderPipelineAsset> asset) {
    // A null asset is ignored, so there is always a default to fall back on.
    if (asset) asset_ = std::move(asset);
}

void RenderPipeline::addCamera(Camera& c) {
    // Adding a camera twice keeps its first place; this order breaks ties between equal depths in
    // baseCameras.
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}

void RenderPipeline::removeCamera(Camera& c) { std::erase(cameras_, &c); }

void RenderPipeline::addRenderer(Renderer& r) {
    if (r.slot_ >= 0) return;
    // The slot is the index in renderers_, which lets removeRenderer work without a search; -1
    // means not listed.
    r.slot_ = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
}

void RenderPipeline::removeRenderer(Renderer& r) {
    if (r.slot_ < 0) return;
    // The last one takes the slot: the order of renderers is not the frame's order.
    Renderer* last = renderers_.back();
    // With slots 0 to 3, removing slot 1 moves the renderer from 3 into 1 and leaves three.
    renderers_[static_cast<std::size_t>(r.slot_)] = last;
    last->slot_ = r.slot_;
    renderers_.pop_back();
    // Cleared only after the move: when r is itself the last one, last->slot_ has just written its
    // old slot back.
    r.slot_ = -1;
    r.visible_ = false;
}

std::vector<Camera*> RenderPipeline::baseCameras() const {
    std::vector<Camera*> out;
    for (Camera* c : cameras_) {
        auto* data = c->additionalData();
        if (!data || data->renderType == CameraRenderType::Base) out.push_back(c);
    }
    // Stable, so equal depths keep their enabling order: depths 1, 0, 1 for A, B, C give B, A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void RenderPipeline::cull(const Camera& camera, RenderingData& data) const {
    data.opaque.clear();
    data.transparent.clear();
    const unsigned mask = static_cast<unsigned>(camera.cullingMask);
    for (const Renderer* r : renderers_) {
        const int layer = r->gameObject().layer();
        // The & 31 keeps the shift within 32 bits; a mask of 5 lets layers 0 and 2 through.
        if (!((mask >> (layer & 31)) & 1u)) continue;
        const Material* m = r->drawnMaterial();
        // A renderer without a material is still listed, under the default queue.
        const int queue = m ? m->renderQueue() : Shader::kDefaultRenderQueue;
        (queue <= kLastOpaqueQueue ? data.opaque : data.transparent).push_back(r);
    }
}

std::size_t RenderPipeline::renderCamera(Camera& camera, bool overlay, const TargetRecord& target,
                                         const std::shared_ptr<RenderTexture>& targetTexture, bool nested) {
    // A callback may render other cameras first (a reflection): their records
    // come before this one's.
    for (auto cb : std::vector<CameraCallback>(beginCamera_)) cb(context_, camera);
    // This cull fills a local list, because a callback may render a nested camera, which refills
    // data_.
    if (!willRender_.empty()) {
        RenderingData culled;
        cull(camera, culled);
        // Walks a copy, so a callback may add or remove entries; one removed meanwhile still runs
        // for this camera. An object with several renderers in view is told once.
        for (const WillRender& w : std::vector<WillRender>(willRender_)) {
            auto of = [&w](const Renderer* r) { return &r->gameObject() == w.object; };
            if (std::any_of(culled.opaque.begin(), culled.opaque.end(), of) ||
                std::any_of(culled.transparent.begin(), culled.transparent.end(), of))
                w.cb(camera);
        }
    }
    // Taken after the callbacks, so nested cameras already have their records: one reflection in
    // an empty frame gets index 0 and this camera 1.
    const std::size_t index = current_.cameras.size();
    CameraRecord& rec = current_.cameras.emplace_back();
    rec.camera = camera.gameObject().name();
    rec.cameraPtr = &camera;
    rec.overlay = overlay;
    rec.nested = nested;
    rec.invertCulling = invertCulling;
    rec.cullingMask = camera.cullingMask;
    rec.target = target;

    RenderingData& data = data_;
    data.camera = &camera;
    data.cameraData = camera.additionalData();
    data.isOverlay = overlay;
    data.cameraTargetDescriptor = {};
    data.cameraTargetDescriptor.width = target.width;
    data.cameraTargetDescriptor.height = target.height;
    data.cameraTargetDescriptor.useDynamicScale = camera.allowDynamicResolution;
    data.postProcessingEnabled = data.cameraData && data.cameraData->renderPostProcessing;
    // Culled again, as the callbacks may have enabled, disabled or relayered renderers.
    cull(camera, data);

    auto pipelineAsset = QualitySettings::current().renderPipeline();
    // A camera without additional data asks for renderer -1. Without an asset no renderer passes
    // run, but the camera still has its record.
    ScriptableRenderer* renderer =
        pipelineAsset ? pipelineAsset->GetRenderer(data.cameraData ? data.cameraData->rendererIndex : -1)
                      : nullptr;
    // Shadows are cut off at the far plane: a shadow distance of 50 with a far plane of 30 gives
    // 30.
    data.maxShadowDistance =
        pipelineAsset ? std::min(pipelineAsset->shadowDistance, camera.farClipPlane) : 0.0f;
    if (renderer) {
        ScriptableCullingParameters culling{camera.cullingMask};
        renderer->SetupCullingParameters(culling, data);
        rec.shadowCasters = culling.shadowCasters;
        rec.shadowDistance = culling.shadowDistance;
    }
    context_.beginTarget(target, targetTexture);
    context_.setCameraRecord(&rec);
    context_.beginCameraScope();
    const auto attached =
        engine_.extension<CameraCommandBuffers>().GetCommandBuffers(camera, CameraEvent::BeforeForwardOpaque);
    // Attached buffers run in a pass of their own, ahead of the renderer's; with none attached
    // that pass is not opened.
    if (!attached.empty()) {
        context_.beginPass("BeforeForwardOpaque", static_cast<int>(RenderPassEvent::BeforeRenderingOpaques));
        for (const auto& cmd : attached) context_.ExecuteCommandBuffer(*cmd);
    }
    if (renderer) renderer->Render(context_, data);
    context_.endCameraScope();
    // The context must not keep the address of rec, which belongs to this camera alone.
    context_.setCameraRecord(nullptr);
    return index;
}

std::uint64_t RenderPipeline::addWillRenderObject(const GameObject& object, std::function<void(Camera&)> cb) {
    const std::uint64_t id = nextWillRender_++;
    // Only the object's address is kept and compared, so the entry has to be removed before the
    // object dies, or a new object at that address would match.
    willRender_.push_back({id, &object, std::move(cb)});
    return id;
}

void RenderPipeline::removeWillRenderObject(std::uint64_t id) {
    std::erase_if(willRender_, [id](const WillRender& w) { return w.id == id; });
}

void RenderPipeline::RenderSingleCamera(Camera& camera) {
    const std::shared_ptr<RenderTexture>& texture = camera.targetTexture;
    const TargetRecord target = texture
                                    ? TargetRecord{texture->name, texture->width, texture->height}
                                    : TargetRecord{"Screen", engine_.screen().width, engine_.screen().height};
    // The returned index is dropped: a nested camera's capture actions are not run here.
    renderCamera(camera, false, target, texture, true);
}

void RenderPipeline::runCaptures(Camera& camera, std::size_t recordIndex) {
    // Copied: an action may remove itself.
    const auto actions = camera.captureActions();
    if (actions.empty()) return;
    // Captures come after the overlays but go into the base camera's record.
    CameraRecord& rec = current_.cameras[recordIndex];
    PassRecord& pass = rec.passes.emplace_back();
    pass.name = "Capture";
    pass.event = static_cast<int>(RenderPassEvent::AfterRendering);
    context_.beginTarget(rec.target, camera.targetTexture);
    context_.setSink(&pass.commands);
    context_.beginCameraScope();
    for (auto& action : actions) {
        CommandBuffer cmd("Capture");
        action(RenderTargetIdentifier::CameraTarget(), cmd);
        context_.ExecuteCommandBuffer(cmd);
    }
    context_.endCameraScope();
}

void RenderPipeline::renderFrame() {
    current_.frame = engine_.time().frameCount();
    const TargetRecord screen{"Screen", engine_.screen().width, engine_.screen().height};
    // Fixed for the whole frame: a base camera enabled by a callback waits for the next one.
    const std::vector<Camera*> bases = baseCameras();
    for (Camera* c : bases) current_.frameCameras.push_back(c->gameObject().name());

    context_.setSink(&current_.immediate);
    context_.beginTarget(screen, nullptr);
    for (auto cb : std::vector<FrameCallback>(begin_)) cb(context_, bases);

    std::vector<Camera*> viewers;
    for (Camera* base : bases) {
        // A callback may have switched a camera off.
        if (!base->isActiveAndEnabled()) continue;
        // Only cameras drawn by this loop count as viewers for visibility; nested ones do not.
        viewers.push_back(base);
        TargetRecord target = screen;
        if (base->targetTexture)
            target = {base->targetTexture->name, base->targetTexture->width, base->targetTexture->height};
        // Kept as an index, because the overlays append their own records before runCaptures needs
        // this one.
        const std::size_t baseIndex = renderCamera(*base, false, target, base->targetTexture);
        if (auto* data = base->additionalData())
            for (auto& entry : std::vector<Ref<Camera>>(data->cameraStack)) {
                Camera* overlay = entry.get();
                if (!overlay || !overlay->isActiveAndEnabled()) continue;
                auto* od = overlay->additionalData();
                if (!od || od->renderType != CameraRenderType::Overlay) continue;
                viewers.push_back(overlay);
                // Overlays draw into the base camera's target; their own targetTexture is not read
                // here.
                renderCamera(*overlay, true, target, base->targetTexture);
            }
        runCaptures(*base, baseIndex);
    }

    context_.setSink(&current_.immediate);
    context_.beginTarget(screen, nullptr);
    for (auto cb : std::vector<FrameCallback>(end_)) cb(context_, bases);
    // Released after the end callbacks, which may still use temporaries.
    context_.releaseTemporaries();

    // The finished record becomes last_, and current_ starts empty, so commands issued between
    // frames gather for the next one.
    std::swap(last_, current_);
    current_ = FrameRecord{};
    context_.setSink(&current_.immediate);
    // Last: what the components do on hearing it belongs to the next frame.
    RendererVisibility::update(renderers_, viewers);
}

} // namespace zq
