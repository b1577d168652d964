#pragma once
#include "platform/engine/asset.h"
#include "platform/render/additional_lights_shadow_caster_pass.h"
#include "platform/render/copy_color_pass.h"
#include "platform/render/depth_only_pass.h"
#include "platform/render/draw_skybox_pass.h"
#include "platform/render/final_blit_pass.h"
#include "platform/render/scriptable_renderer.h"
#include "render/features/custom_main_light_shadow_caster_pass.h"
#include "render/features/custom_post_process_pass.h"

#include <memory>
#include <vector>

namespace zq {

class Light;

// The project's forward renderer: the pipeline's renderer whose live
// feature list the scripts switch by name, drawing its post-processing with
// the project's own passes and the main light's shadows with its own near
// plane. Its passes, by event: the main light's and the shadowed spot
// lights' shadow maps (while the asset supports them and the camera has a
// shadow distance), the depth prepass (when the asset or the camera asks for
// the depth texture), the opaque objects, the sky (cameras that clear to a
// sky box, with the scene's sky-box material), the opaque colour copy (when
// the asset asks for it), the transparent objects, post-processing and the
// final copy. Overlay cameras draw neither depth prepass, sky nor copy.
//
// A base camera that is not a preview camera is drawn into an intermediate
// colour target, "_CameraColorTexture", for any of these reasons (bits of
// IntermediateTargetReasons):
// - the renderer has features, unless m_isUseCustomTarget;
// - the camera's post-processing is on;
// - the asset asks for the opaque colour copy;
// - and for a camera drawing to the screen: HDR (the pipeline asset supports
//   it and the camera allows it), a render scale other than 1, or capture
//   actions.
// The target is taken in a first pass, "CreateCameraRenderTarget"; the
// renderer's and the features' draws go into it; post-processing reads it
// and ends in the camera's own target, else a "FinalBlit" pass copies it
// there; it goes back when the camera finishes. Features add their passes
// with it as the camera colour target, except with m_isUseCustomTarget: then
// they are handed the camera's own target. An overlay camera draws into its
// base camera's target as it stands.
class CustomForwardRenderer : public ScriptableRenderer {
public:
    static constexpr const char* kCameraColorTexture = "_CameraColorTexture";
    enum IntermediateTargetReason : int {
        kFeatures = 1,
        kPostProcessing = 2,
        kHDR = 4,
        kRenderScale = 8,
        kCaptureActions = 16,
        kOpaqueTexture = 32,
    };
    static constexpr const char* kCameraOpaqueTexture = "_CameraOpaqueTexture";
    static constexpr const char* kSamplingShader = "Hidden/Universal Render Pipeline/Sampling";

    // useCustomTarget: the renderer data's flag (CustomForwardRendererData).
    explicit CustomForwardRenderer(bool useCustomTarget = false);
    ~CustomForwardRenderer() override;

    // A camera on the dialogue layer draws shadows only within 1 unit of
    // itself; then the pipeline's rules.
    void SetupCullingParameters(ScriptableCullingParameters& cullingParameters,
                                RenderingData& renderingData) override;

    std::vector<std::shared_ptr<ScriptableRendererFeature>>& GetRendererFeatures() { return features(); }

    // Why the camera of renderingData gets an intermediate colour target
    // this frame (0: it is drawn straight into its target).
    int IntermediateTargetReasons(const RenderingData& renderingData) const;
    // The light set-up: the brightest enabled directional light, null without one.
    static Light* MainLight();

    std::unique_ptr<CustomMainLightShadowCasterPass> m_MainLightShadowCasterPass;
    std::unique_ptr<AdditionalLightsShadowCasterPass> m_AdditionalLightsShadowCasterPass;
    std::unique_ptr<DepthOnlyPass> m_DepthPrepass;
    std::unique_ptr<DrawSkyboxPass> m_DrawSkyboxPass;
    // Its sampling material is made the first time a camera asks for the copy.
    std::unique_ptr<CopyColorPass> m_CopyColorPass;
    std::unique_ptr<FinalBlitPass> m_FinalBlitPass;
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
    void Setup(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void EnqueuePostProcessing(RenderingData& renderingData) override;
    void FinishRendering(CommandBuffer& cmd) override;

private:
    void setupShadows(ScriptableRenderContext& context, RenderingData& renderingData);
    bool colorTextureTaken_ = false;
    bool copyMaterialMade_ = false;
};

} // namespace zq
