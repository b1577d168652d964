/*
 * Builds and runs one camera's frame as a queue of passes. Render enqueues the renderer's own
 * object passes, lets Setup add post-processing and the active features' passes, sorts them by
 * event, then takes each through configuring, executing and cleaning up. The queue holds plain
 * pointers, so a pass must outlive the Render call it is enqueued for. Each pass gets its own
 * record in the context before its first command runs.
 */
#include "platform/render/scriptable_renderer.h"

#include "platform/render/command_buffer.h"
#include "platform/render/drawing_settings.h"
#include "platform/render/quality_settings.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/scriptable_renderer_feature.h"
#include "platform/render/universal_additional_camera_data.h"

#include <algorithm>

namespace zq {

namespace {

// The renderer's own drawing of the culled objects of one queue range.
class DrawObjectsPass : public ScriptableRenderPass {
public:
    DrawObjectsPass(std::string name, RenderPassEvent event, bool opaque)
        : ScriptableRenderPass(std::move(name), event), opaque_(opaque) {}
    // The lists come already split and ordered in the rendering data, and no override material is
    // given, so renderers draw with their own.
    void Execute(ScriptableRenderContext& context, RenderingData& data) override {
        context.DrawRenderers(opaque_ ? data.opaque : data.transparent);
    }

private:
    bool opaque_;
};

// The camera's post-processing: what it applies is recorded.
class PostProcessPass : public ScriptableRenderPass {
public:
    PostProcessPass()
        : ScriptableRenderPass("PostProcessing", RenderPassEvent::BeforeRenderingPostProcessing) {}
    void Execute(ScriptableRenderContext& context, RenderingData& data) override {
        // Without camera data the text is "antialiasing None"; with it the mode's name follows,
        // and ", stop NaN" is added when that is on.
        std::string what = "antialiasing ";
        what += data.cameraData ? antialiasingModeName(data.cameraData->antialiasing) : "None";
        if (data.cameraData && data.cameraData->stopNaN) what += ", stop NaN";
        context.recordPostProcess(std::move(what));
    }
};

} // namespace

ScriptableRenderer::ScriptableRenderer() {
    // The order matters: Render takes 0 and 1 as the opaque and transparent passes, and
    // EnqueuePostProcessing takes 2.
    own_.push_back(std::make_unique<DrawObjectsPass>("DrawOpaqueObjects",
                                                     RenderPassEvent::BeforeRenderingOpaques, true));
    own_.push_back(std::make_unique<DrawObjectsPass>("DrawTransparentObjects",
                                                     RenderPassEvent::BeforeRenderingTransparents, false));
    own_.push_back(std::make_unique<PostProcessPass>());
}

ScriptableRenderer::~ScriptableRenderer() = default;

void ScriptableRenderer::AddRendererFeature(std::shared_ptr<ScriptableRendererFeature> feature) {
    if (!feature) return;
    // Create runs once for each call here, before the feature joins the list, so it comes ahead of
    // any AddRenderPasses made through that list.
    feature->Create();
    features_.push_back(std::move(feature));
}

void ScriptableRenderer::EnqueuePass(ScriptableRenderPass* pass) {
    if (pass) queue_.push_back(pass);
}

void ScriptableRenderer::SetupCullingParameters(ScriptableCullingParameters& cullingParameters,
                                                RenderingData& renderingData) {
    auto asset = QualitySettings::current().renderPipeline();
    const bool anyShadows =
        asset && (asset->supportsMainLightShadows || asset->supportsAdditionalLightShadows);
    // Shadows need a pipeline asset that supports main or additional light shadows and a distance
    // above 0; failing either, both culling fields are switched off together.
    if (!anyShadows || renderingData.maxShadowDistance <= 0) {
        cullingParameters.shadowCasters = false;
        cullingParameters.shadowDistance = 0;
        return;
    }
    cullingParameters.shadowCasters = true;
    cullingParameters.shadowDistance = renderingData.maxShadowDistance;
}

void ScriptableRenderer::EnqueuePostProcessing(RenderingData&) { EnqueuePass(own_[2].get()); }

void ScriptableRenderer::Setup(ScriptableRenderContext&, RenderingData& data) {
    if (data.postProcessingEnabled) EnqueuePostProcessing(data);
    AddFeaturePasses(data);
}

void ScriptableRenderer::AddFeaturePasses(RenderingData& data) {
    // The loop walks a copy, so a feature that changes the list from within AddRenderPasses cannot
    // invalidate it; a feature added that way waits for the next call.
    for (auto& f : std::vector<std::shared_ptr<ScriptableRendererFeature>>(features_))
        if (f->isActive()) f->AddRenderPasses(*this, data);
}

void ScriptableRenderer::Render(ScriptableRenderContext& context, RenderingData& data) {
    // Anything left in the queue from outside this call is dropped here, so passes have to be
    // enqueued during Setup.
    queue_.clear();
    colorTarget_ = RenderTargetIdentifier::CameraTarget();
    EnqueuePass(own_[0].get());
    EnqueuePass(own_[1].get());
    Setup(context, data);
    // Stability keeps passes of one event in enqueuing order. The object passes went in first, so
    // a feature's pass at BeforeRenderingOpaques runs after DrawOpaqueObjects, not before it.
    std::stable_sort(queue_.begin(), queue_.end(),
                     [](const ScriptableRenderPass* a, const ScriptableRenderPass* b) {
                         return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
                     });
    // Passes may enqueue nothing further once the frame runs.
    const auto passes = std::move(queue_);
    queue_.clear();
    for (ScriptableRenderPass* p : passes) {
        context.beginPass(p->name, static_cast<int>(p->renderPassEvent));
        CommandBuffer configure(p->name);
        p->Configure(configure, data.cameraTargetDescriptor);
        // Run before Execute, so that temporaries and targets the pass asks for in Configure are
        // there when it draws.
        context.ExecuteCommandBuffer(configure);
        p->Execute(context, data);
        // Both cleanup hooks write into one buffer, which runs before the next pass begins, so its
        // commands land in this pass's record.
        CommandBuffer cleanup(p->name);
        p->FrameCleanup(cleanup);
        p->OnCameraCleanup(cleanup);
        context.ExecuteCommandBuffer(cleanup);
    }
    CommandBuffer finish("FinishRendering");
    FinishRendering(finish);
    // An AfterRendering pass is opened only if there is something to run, so an idle finish leaves
    // no empty record.
    if (!finish.commands().empty()) {
        context.beginPass(finish.name, static_cast<int>(RenderPassEvent::AfterRendering));
        context.ExecuteCommandBuffer(finish);
    }
    colorTarget_ = RenderTargetIdentifier::CameraTarget();
}

} // namespace zq
