#pragma once
#include "platform/render/render_target_identifier.h"

#include <memory>
#include <vector>

namespace zq {

class CommandBuffer;
class ScriptableRenderContext;
class ScriptableRenderPass;
class ScriptableRendererFeature;
struct RenderingData;
struct ScriptableCullingParameters;

// Draws one camera: its own passes (opaque objects, transparent objects and,
// when the camera asks for it, post-processing) and those its active features
// enqueue, ordered by event. Features own their passes.
class ScriptableRenderer {
public:
    ScriptableRenderer();
    virtual ~ScriptableRenderer();
    ScriptableRenderer(const ScriptableRenderer&) = delete;
    ScriptableRenderer& operator=(const ScriptableRenderer&) = delete;

    // Adds a feature at the end of the list and creates it.
    void AddRendererFeature(std::shared_ptr<ScriptableRendererFeature> feature);
    const std::vector<std::shared_ptr<ScriptableRendererFeature>>& rendererFeatures() const {
        return features_;
    }

    // For features, while they add their passes.
    void EnqueuePass(ScriptableRenderPass* pass);

    // The camera's culling input (the render pipeline calls it before the
    // passes): shadow casters are culled out when the pipeline draws no
    // shadows or the camera's shadow distance is 0; otherwise they are kept
    // to that distance.
    virtual void SetupCullingParameters(ScriptableCullingParameters& cullingParameters,
                                        RenderingData& renderingData);

    // Runs the camera's passes (the render pipeline calls it).
    void Render(ScriptableRenderContext& context, RenderingData& renderingData);

    // The colour target of the camera being drawn, as passes are handed it:
    // the camera's own target unless the renderer configured another.
    const RenderTargetIdentifier& cameraColorTarget() const { return colorTarget_; }

protected:
    std::vector<std::shared_ptr<ScriptableRendererFeature>>& features() { return features_; }
    void ConfigureCameraTarget(RenderTargetIdentifier colorTarget) { colorTarget_ = std::move(colorTarget); }
    // The camera's set-up, after the renderer's own draw passes are
    // enqueued: the post-processing while the camera has it on, then the
    // active features' passes (AddFeaturePasses). Renderers that make targets
    // or passes of their own for a camera do so here.
    virtual void Setup(ScriptableRenderContext& context, RenderingData& renderingData);
    void AddFeaturePasses(RenderingData& renderingData);
    // After the camera's passes: what the renderer took for the camera goes
    // back. Commands put into cmd are recorded as a last pass, "FinishRendering".
    virtual void FinishRendering(CommandBuffer& /*cmd*/) {}
    // Enqueues the camera's post-processing while it has it on; a renderer
    // with post-processing passes of its own enqueues those instead.
    virtual void EnqueuePostProcessing(RenderingData& renderingData);

private:
    std::vector<std::shared_ptr<ScriptableRendererFeature>> features_;
    std::vector<std::unique_ptr<ScriptableRenderPass>> own_;
    std::vector<ScriptableRenderPass*> queue_;
    RenderTargetIdentifier colorTarget_;
};

} // namespace zq
