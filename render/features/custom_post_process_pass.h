#pragma once
#include "platform/engine/math.h"
#include "platform/render/render_target_identifier.h"
#include "platform/render/render_texture.h"
#include "platform/render/scriptable_render_pass.h"
#include "render/features/motion_blur_render_post.h"

#include <array>
#include <memory>
#include <string>

namespace zq {

class Bloom;
class CircleBasedBloom;
class CommandBuffer;
class DepthOfField;
class Material;
class MotionBlur;
class MotionBlurNew;
class Texture2D;
class Tonemapping;
class Vignette;

// The post-processing of the project's forward renderer: the pipeline's chain
// (anti-aliasing, depth of field, motion blur, bloom, vignette, colour
// grading, then the uber blit) with the project's bloom around circles in
// place of the pipeline's while that one is off, a second, down-sampled
// motion blur, FXAA folded into the uber step and depth of field on quarter
// size targets. Each step that runs is recorded by name as a post-process
// command ahead of its own commands. The final pass (grain, dithering, the
// sRGB conversion) is the same class made with isFinal.
class CustomPostProcessPass : public ScriptableRenderPass {
public:
    static constexpr const char* kUberShader = "Hidden/CustomUberPost";
    static constexpr const char* kCircleBloomShader = "Hidden/CircleBasedBloom";
    static constexpr const char* kBloomShader = "Hidden/Bloom";
    static constexpr const char* kGaussianDepthOfFieldShader = "Hidden/GaussianDepthOfField";
    static constexpr const char* kBokehDepthOfFieldShader = "Hidden/BokehDepthOfField";
    static constexpr const char* kFinalPostShader = "Hidden/FinalPost";
    static constexpr int k_MaxPyramidSize = 16;
    static constexpr int kBokehKernelSize = 9;

    // The pass's materials, each from its shader found by name; a missing
    // shader is reported once, here, and leaves that material empty.
    struct MaterialLibrary {
        MaterialLibrary();
        std::shared_ptr<Material> bloom;
        std::shared_ptr<Material> gaussianDepthOfField;
        std::shared_ptr<Material> bokehDepthOfField;
        std::shared_ptr<Material> finalPass;
        std::shared_ptr<Material> uber;
        std::shared_ptr<Material> circlebloom;
        std::shared_ptr<Material> cameraMotionBlurNew;
    };

    CustomPostProcessPass(RenderPassEvent event, bool isFinal);
    ~CustomPostProcessPass() override;

    // Where the chain reads the camera's image (the camera target unless the
    // renderer drew it into an intermediate target); it ends in the camera target.
    void Setup(RenderTargetIdentifier source) { m_Source = std::move(source); }
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;

    // Records the bloom around circles of the source into cmd and hands the
    // result to the uber material.
    void SetupCircleBloom(CommandBuffer& cmd, const RenderTargetIdentifier& source, Material& uberMaterial);

    // Destroys the materials.
    void Dispose();

    bool isFinal() const { return m_IsFinalPass; }
    // Made at the pass's first execution.
    const MaterialLibrary* materials() const { return m_Materials.get(); }

    // This frame's volume values, read afresh at every execution.
    const Bloom* m_Bloom = nullptr;
    const CircleBasedBloom* m_CircleBloom = nullptr;
    const MotionBlurNew* m_MotionBlur2 = nullptr;
    const MotionBlur* m_MotionBlur = nullptr;
    const DepthOfField* m_DepthOfField = nullptr;
    const Vignette* m_Vignette = nullptr;
    const Tonemapping* m_Tonemapping = nullptr;
    MotionBlurRenderPost m_motionblurPass;

    // Bloom targets: packed 11-11-10 float where the device renders to it,
    // else 8-bit colour with RGBM encoding.
    bool m_UseRGBM = false;
    RenderTextureFormat m_DefaultHDRFormat = RenderTextureFormat::RGB111110Float;
    // The last Gaussian depth of field's radius limit.
    float m_GaussianMaxRadius = 0;
    // Rings 1 and 2 of three, three points a ring: 3 + 6 samples.
    std::array<Vector4, kBokehKernelSize> m_BokehKernel{};

private:
    void chain(ScriptableRenderContext& context, RenderingData& data, CommandBuffer& cmd);
    void finalPass(ScriptableRenderContext& context, RenderingData& data, CommandBuffer& cmd);
    void setupBloom(CommandBuffer& cmd, const RenderTargetIdentifier& source, Material& uber);
    // Whether it drew into the destination.
    bool depthOfField(CommandBuffer& cmd, const RenderTargetIdentifier& source,
                      const RenderTargetIdentifier& destination);
    void prepareBokehKernel();
    void setLensDirt(Material& uber, const std::shared_ptr<class Texture>& dirt, float intensity, bool hq);
    RenderTextureDescriptor bloomDescriptor(int width, int height) const;

    bool m_IsFinalPass;
    RenderTargetIdentifier m_Source;
    std::unique_ptr<MaterialLibrary> m_Materials;
    std::shared_ptr<Texture2D> m_BlackTexture;
    RenderTextureDescriptor m_Descriptor;
    int m_BokehHash = 0;
    bool m_HasBokehKernel = false;
};

} // namespace zq
