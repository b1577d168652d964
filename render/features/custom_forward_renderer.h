#pragma once
#include "platform/engine/asset.h"
#include "platform/render/scriptable_renderer.h"
#include "render/features/custom_post_process_pass.h"

#include <memory>
#include <vector>

namespace zq {

// The project's forward renderer: the pipeline's renderer whose live
// feature list the scripts switch by name, drawing its post-processing with
// the project's own passes.
class CustomForwardRenderer : public ScriptableRenderer {
public:
    // useCustomTarget: the renderer data's flag (CustomForwardRendererData).
    explicit CustomForwardRenderer(bool useCustomTarget = false);
    ~CustomForwardRenderer() override;

    // A camera on the dialogue layer draws shadows only within 1 unit of
    // itself; then the pipeline's rules.
    void SetupCullingParameters(ScriptableCullingParameters& cullingParameters,
                                RenderingData& renderingData) override;

    std::vector<std::shared_ptr<ScriptableRendererFeature>>& GetRendererFeatures() { return features(); }

    std::unique_ptr<CustomPostProcessPass> m_PostProcessPass;
    // Grain, dithering and the sRGB conversion after the chain, for cameras
    // whose anti-aliasing the pipeline finishes in a last pass (FXAA).
    std::unique_ptr<CustomPostProcessPass> m_FinalPostProcessPass;
    const bool m_isUseCustomTarget;
    // The "DialogueActor" layer when the renderer was made; -1 without one.
    const int Layer_DialogueActor;
    // The renderer data's resources, held while the renderer lives so that
    // its passes find their shaders by name.
    std::vector<std::shared_ptr<Asset>> resources;

protected:
    void EnqueuePostProcessing(RenderingData& renderingData) override;
};

} // namespace zq
