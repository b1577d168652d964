/*
 * Declares a renderer feature and the pass it owns. The feature holds the settings read from
 * content and the pass holds its own copies, filled when the feature is created, while the colour
 * target is handed over separately for each camera.
 */
#pragma once
#include "platform/render/render_target_identifier.h"
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/scriptable_renderer_feature.h"

#include <memory>

namespace zq {

class Material;

// The blur-and-wave transition drawn on the UI camera: the camera image
// blurred down through two targets reduced by blurResolustion and waved back.
class PostTransitionBlurWavePass : public ScriptableRendererFeature {
public:
    // Compared with the tag of the camera's object, so a camera without this tag never gets the
    // pass.
    static constexpr const char* kCameraTag = "UICamera";
    // Names both the pass and its command buffer.
    static constexpr const char* kBufferName = "PostTransitionBlurWavePass";
    const char* typeName() const override { return "PostTransitionBlurWavePass"; }

    class CustomRenderPass : public ScriptableRenderPass {
    public:
        // Names shared with the shader; a name changed on one side only would leave the shader
        // without its value.
        struct ShaderConstants {
            static constexpr const char* _WaveParams = "_WaveParams";
            static constexpr const char* sourceTex = "_SourceTex";
            static constexpr const char* _PingTexture = "_PingTexture";
            static constexpr const char* _PongTexture = "_PongTexture";
            static constexpr const char* _SourceSize = "_SourceSize";
            static constexpr const char* _DownSampleScaleFactor = "_DownSampleScaleFactor";
            static constexpr const char* _CameraColorTexture = "_CameraColorTexture";
        };
        struct MaterialLibrary {
            static constexpr const char* projectorBlurShader = "Hidden/TransitionWaveBlur";
            // May be null, in which case Execute skips its blits.
            std::shared_ptr<Material> ProjectorBlurMat;
            MaterialLibrary();
        };

        CustomRenderPass() : ScriptableRenderPass(kBufferName) {}

        RenderTargetIdentifier cameraColorTarget;
        // The defaults from here to waveSpeed hold only for a pass made on its own; Create
        // overwrites all five, so this radius becomes the feature's 1 unless content sets another.
        float maxRadius = 1.5f;
        int blurResolustion = 1;
        float waveIntensity = 0.01f;
        float waveFrequency = 30;
        float waveSpeed = 0.5f;
        MaterialLibrary m_Materials;

        // Call before each Execute; the target is otherwise the one of the previous camera.
        void Setup(RenderTargetIdentifier colorTarget) { cameraColorTarget = std::move(colorTarget); }
        void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
        void OnCameraCleanup(CommandBuffer& cmd) override;
    };

    // The number of a RenderPassEvent, cast without a check in Create.
    int passEvent = 0;
    float blurMaxRadius = 1;
    // Divides the width and height of the blur targets, so a larger number means a coarser image;
    // below 1 it counts as 1.
    int blurResolustion = 1;
    float waveIntensity = 0.01f;
    float waveFrequency = 30;
    float waveSpeed = 0.5f;
    // Null until Create, which AddRenderPasses calls itself if nobody has.
    std::unique_ptr<CustomRenderPass> m_ScriptablePass;

    ~PostTransitionBlurWavePass() override;
    void Create() override;
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) override;
    void Dispose();
};

} // namespace zq
