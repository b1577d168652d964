/*
 * Records a camera's post-processing into a pooled command buffer, either as the full effect chain
 * or as the closing pass, depending on how the object was constructed. The chain reads the current
 * volume settings, lets depth of field and motion blur alternate between two temporary targets,
 * and finishes with one uber blit into the camera target. Bloom does not join that alternation: it
 * renders its own pyramid and leaves the result in a global texture for the uber blit to sample.
 * For that reason the bloom, motion blur and chain targets are released only after that blit has
 * been recorded.
 */
#include "render/features/custom_post_process_pass.h"

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/material.h"
#include "platform/render/post_processing_effects.h"
#include "platform/render/quality_settings.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/shader_globals.h"
#include "platform/render/texture_2d.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/volume_stack.h"
#include "render/features/feature_materials.h"
#include "render/volume/circle_based_bloom.h"
#include "render/volume/motion_blur_new.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq {

namespace {

constexpr const char* kOwner = "CustomPostProcessPass";

// These names identify the temporary targets, so taking, drawing and releasing a level must use
// the same index: level 2 is "_BloomMipDown2".
std::string mipDown(int i) { return "_BloomMipDown" + std::to_string(i); }
std::string mipUp(int i) { return "_BloomMipUp" + std::to_string(i); }

// The sRGB curve, as colours picked in gamma space reach a linear shader.
float gammaToLinear(float v) {
    // Values near black, and negative ones, take the straight segment, so the power below never
    // sees a negative base. An input of 0.5 takes the curve and gives about 0.214.
    if (v <= 0.04045f) return v / 12.92f;
    return std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// The chain's two full-size targets, taken the first time an effect needs
// one; each effect reads the source and draws into the other, then they swap.
class Chain {
public:
    Chain(CommandBuffer& cmd, RenderTextureDescriptor desc, RenderTargetIdentifier source)
        : cmd_(cmd), desc_(desc), source_(std::move(source)) {
        // The targets are only blitted between, so they carry neither depth nor multisampling,
        // whatever the camera's descriptor says.
        desc_.depthBufferBits = 0;
        desc_.msaaSamples = 1;
    }
    const RenderTargetIdentifier& source() const { return source_; }
    // Has a side effect: the first call for a target records its allocation. Until swap is called,
    // further calls return the same name without allocating again.
    RenderTargetIdentifier destination() {
        const char* name = destinationIsFirst_ ? "_TempTarget" : "_TempTarget2";
        bool& taken = destinationIsFirst_ ? first_ : second_;
        if (!taken) {
            cmd_.GetTemporaryRT(name, desc_);
            taken = true;
        }
        return name;
    }
    // Call only after something was drawn into destination(), because that target becomes the next
    // source. The first swap makes "_TempTarget" the source and "_TempTarget2" the destination,
    // and the second reverses them, so an effect does not read the target it writes and the
    // original source is never drawn into.
    void swap() {
        source_ = destination();
        destinationIsFirst_ = !destinationIsFirst_;
    }
    // Must follow the last blit that reads source(), which may be one of these two targets.
    // Targets that were never taken are left alone.
    void release() {
        if (first_) cmd_.ReleaseTemporaryRT("_TempTarget");
        if (second_) cmd_.ReleaseTemporaryRT("_TempTarget2");
        first_ = second_ = false;
    }

private:
    // Held by reference, so the chain must not outlive the command buffer.
    CommandBuffer& cmd_;
    RenderTextureDescriptor desc_;
    RenderTargetIdentifier source_;
    bool destinationIsFirst_ = true;
    bool first_ = false;
    bool second_ = false;
};

} // namespace

// The steps that draw with these materials test them for null first and skip their draws when one
// is absent.
CustomPostProcessPass::MaterialLibrary::MaterialLibrary()
    : bloom(featureMaterial(kBloomShader, kOwner)),
      gaussianDepthOfField(featureMaterial(kGaussianDepthOfFieldShader, kOwner)),
      bokehDepthOfField(featureMaterial(kBokehDepthOfFieldShader, kOwner)),
      finalPass(featureMaterial(kFinalPostShader, kOwner)),
      uber(featureMaterial(kUberShader, kOwner)),
      circlebloom(featureMaterial(kCircleBloomShader, kOwner)),
      cameraMotionBlurNew(featureMaterial("Hidden/MobileMotionBlur", kOwner)) {}

CustomPostProcessPass::CustomPostProcessPass(RenderPassEvent event, bool isFinal)
    : ScriptableRenderPass(isFinal ? "FinalPostProcessing" : "PostProcessing", event),
      m_IsFinalPass(isFinal) {}

CustomPostProcessPass::~CustomPostProcessPass() { Dispose(); }

// Leaves the pass usable: the next Execute finds the library empty and builds it again. The motion
// blur pass holds a material of its own, which has to be dropped separately.
void CustomPostProcessPass::Dispose() {
    m_Materials.reset();
    m_motionblurPass.m_Material.reset();
}

void CustomPostProcessPass::Execute(ScriptableRenderContext& context, RenderingData& renderingData) {
    // Built on the first run instead of in the constructor, so the shader lookups wait until the
    // pass is really used.
    if (!m_Materials) m_Materials = std::make_unique<MaterialLibrary>();
    m_Descriptor = renderingData.cameraTargetDescriptor;
    // Without the packed float format, bloom is kept in ARGB32 with RGBM encoding. The one flag
    // drives the target format, the bloom keywords and the uber material's decoding switch, which
    // must agree.
    m_UseRGBM = !Engine::current().device().supportsRGB111110Float;
    m_DefaultHDRFormat = m_UseRGBM ? RenderTextureFormat::ARGB32 : RenderTextureFormat::RGB111110Float;

    auto cmd = CommandBufferPool::Get(name);
    if (m_IsFinalPass) finalPass(context, renderingData, *cmd);
    else chain(context, renderingData, *cmd);
    // Runs whatever was recorded since the last step flushed the buffer, which for the chain
    // includes the uber blit and the releases.
    context.ExecuteCommandBuffer(*cmd);
    // The buffer goes back to a shared pool, so it is emptied first; otherwise its next user would
    // replay these commands.
    cmd->Clear();
    CommandBufferPool::Release(std::move(cmd));
}

void CustomPostProcessPass::chain(ScriptableRenderContext& context, RenderingData& data, CommandBuffer& cmd) {
    // The bloom and depth of field helpers read these members directly, so they have to be
    // refreshed before any helper runs.
    auto& stack = VolumeManager::current();
    m_Bloom = stack.GetComponent<Bloom>();
    m_CircleBloom = stack.GetComponent<CircleBasedBloom>();
    m_MotionBlur2 = stack.GetComponent<MotionBlurNew>();
    m_MotionBlur = stack.GetComponent<MotionBlur>();
    m_DepthOfField = stack.GetComponent<DepthOfField>();
    m_Vignette = stack.GetComponent<Vignette>();
    m_Tonemapping = stack.GetComponent<Tonemapping>();

    const Camera* camera = data.camera;
    // A missing camera does not count as the scene view, so depth of field can still run without
    // one; the second motion blur also requires a camera because it dereferences it.
    const bool sceneView = camera && camera->cameraType == CameraType::SceneView;
    const UniversalAdditionalCameraData* cameraData = data.cameraData;
    const AntialiasingMode aa = cameraData ? cameraData->antialiasing : AntialiasingMode::None;
    // The commands so far run first, so each step's name leads its own commands.
    auto step = [&](const char* stepName) {
        context.ExecuteCommandBuffer(cmd);
        cmd.Clear();
        context.recordPostProcess(stepName);
    };

    Chain chain(cmd, m_Descriptor, m_Source);
    if (cameraData && cameraData->stopNaN) step("StopNaN");
    if (aa == AntialiasingMode::SubpixelMorphologicalAntiAliasing) step("SMAA");
    // The destination is taken while the arguments are evaluated, even if nothing is then drawn;
    // the release at the end of the chain covers that case.
    if (m_DepthOfField->IsActive() && !sceneView) {
        step("DepthOfField");
        // Without its material nothing was drawn: the chain keeps its source.
        if (depthOfField(cmd, chain.source(), chain.destination())) chain.swap();
    }
    if (m_MotionBlur->IsActive() && !sceneView) step("MotionBlur");
    const bool motionBlur2 = m_MotionBlur2->IsActive() && !sceneView && camera;
    if (motionBlur2) {
        step("MotionBlurNew");
        Material* blur = m_Materials->cameraMotionBlurNew.get();
        if (blur) blur->SetFloat("_Intensity", m_MotionBlur2->intensity);
        // Setup and Execute run even when the blur material is absent, and the release at the end
        // tests the same flag, so the two stay paired.
        m_motionblurPass.Setup(*m_MotionBlur2);
        m_motionblurPass.Execute(cmd, *camera);
        if (blur) {
            // The numeric value of the quality setting is the shader pass index, so reordering
            // that enum would change which pass draws.
            cmd.Blit(chain.source(), chain.destination(), m_Materials->cameraMotionBlurNew,
                     static_cast<int>(m_MotionBlur2->quality));
            chain.swap();
        }
    }

    step("UberPost");
    bool bloomActive = false;
    // Without this material neither bloom runs, and the chain's result is not blitted to the
    // camera target.
    if (Material* uber = m_Materials->uber.get()) {
        // The material lives on between runs, so keywords from an earlier camera, such as a
        // tonemapper or a bloom variant, would otherwise stay on.
        uber->shaderKeywords.clear();
        // At most one bloom may run, as both use the same mip names, the same uber parameters and
        // "_Bloom_Texture". This one wins when both are active.
        if (m_Bloom->IsActive()) {
            step("Bloom");
            setupBloom(cmd, chain.source(), *uber);
            bloomActive = true;
        } else if (m_CircleBloom->IsActive() && m_Materials->circlebloom) {
            step("CircleBasedBloom");
            SetupCircleBloom(cmd, chain.source(), *uber);
            bloomActive = true;
        }
        // Settings are rescaled for the shader: an intensity of 0.5 is passed as 1.5 and a
        // smoothness of 0.2 as 1.
        if (m_Vignette->IsActive()) {
            step("Vignette");
            uber->SetColor("_Vignette_Color", m_Vignette->color);
            uber->SetVector("_Vignette_Params2",
                            {m_Vignette->center.x, m_Vignette->center.y, m_Vignette->intensity * 3,
                             m_Vignette->smoothness * 5});
        }
        step("ColorGrading");
        // Any other mode enables neither keyword, and the clearing above ensures that the two are
        // never on together.
        if (m_Tonemapping->mode == Tonemapping::Mode::Neutral) uber->EnableKeyword("_TONEMAP_NEUTRAL");
        else if (m_Tonemapping->mode == Tonemapping::Mode::ACES) uber->EnableKeyword("_TONEMAP_ACES");
        if (aa == AntialiasingMode::FastApproximateAntialiasing) uber->EnableKeyword("_FXAA");
        cmd.Blit(chain.source(), RenderTargetIdentifier::CameraTarget(), m_Materials->uber, 0);
    }

    // Kept until now because the uber blit samples it; the bloom helpers release their other
    // levels themselves.
    if (bloomActive) cmd.ReleaseTemporaryRT(mipUp(0));
    if (motionBlur2) m_motionblurPass.Release(cmd);
    chain.release();
}

void CustomPostProcessPass::finalPass(ScriptableRenderContext& context, RenderingData&, CommandBuffer& cmd) {
    context.recordPostProcess("FinalPost");
    Material* material = m_Materials->finalPass.get();
    if (!material) return;
    // Grain, dithering and the sRGB conversion only: FXAA ran in the uber step.
    material->shaderKeywords.clear();
    // In gamma space the colours need no conversion, so the keyword stays off after the clear
    // above.
    if (QualitySettings::current().activeColorSpace == QualitySettings::ColorSpace::Linear)
        material->EnableKeyword("_LINEAR_TO_SRGB_CONVERSION");
    cmd.GetTemporaryRT("_FinalPostSource", [&] {
        RenderTextureDescriptor d = m_Descriptor;
        d.depthBufferBits = 0;
        d.msaaSamples = 1;
        return d;
    }());
    // The camera target cannot be read and written in the same blit, so it is copied aside first
    // and the copy is the source of the real pass.
    cmd.Blit(RenderTargetIdentifier::CameraTarget(), "_FinalPostSource");
    cmd.Blit("_FinalPostSource", RenderTargetIdentifier::CameraTarget(), m_Materials->finalPass, 0);
    cmd.ReleaseTemporaryRT("_FinalPostSource");
}

RenderTextureDescriptor CustomPostProcessPass::bloomDescriptor(int width, int height) const {
    RenderTextureDescriptor d = m_Descriptor;
    // Halving a very small target can reach 0, so each side is held at 1 or more.
    d.width = std::max(1, width);
    d.height = std::max(1, height);
    d.depthBufferBits = 0;
    d.msaaSamples = 1;
    d.colorFormat = m_DefaultHDRFormat;
    d.sRGB = m_UseRGBM && QualitySettings::current().activeColorSpace == QualitySettings::ColorSpace::Linear;
    return d;
}

// The pipeline's bloom, one level deep: the stand-in draws nothing, so the
// pyramid would only repeat the circle bloom's record.
void CustomPostProcessPass::setupBloom(CommandBuffer& cmd, const RenderTargetIdentifier& source, Material& uber) {
    // Half the camera's size on each side, so 1920 by 1080 gives 960 by 540.
    const RenderTextureDescriptor desc = bloomDescriptor(m_Descriptor.width >> 1, m_Descriptor.height >> 1);
    cmd.GetTemporaryRT(mipDown(0), desc);
    cmd.GetTemporaryRT(mipUp(0), desc);
    if (Material* bloom = m_Materials->bloom.get()) {
        // A threshold of 0.9 becomes about 0.787 in linear light, and half of that, about 0.394,
        // is passed beside it.
        const float t = gammaToLinear(m_Bloom->threshold);
        bloom->SetVector("_Params", {0.7f, 65472, t, t * 0.5f});
        // The bloom material's keywords are not cleared between runs, so the unwanted state has to
        // be switched off explicitly.
        if (m_UseRGBM) bloom->EnableKeyword("_USE_RGBM");
        else bloom->DisableKeyword("_USE_RGBM");
        cmd.Blit(source, mipDown(0), m_Materials->bloom, 0);
        cmd.Blit(mipDown(0), mipUp(0), m_Materials->bloom, 3);
    }
    // Only the up level is read from here on; the caller releases that one after the uber blit.
    cmd.ReleaseTemporaryRT(mipDown(0));
    // The last three components are the tint, white here; the circle bloom fills the same slots
    // with its own colour.
    uber.SetVector("_Bloom_Params", {m_Bloom->intensity, 1, 1, 1});
    uber.SetFloat("_Bloom_RGBM", m_UseRGBM ? 1.0f : 0.0f);
    cmd.SetGlobalTexture("_Bloom_Texture", mipUp(0));
    setLensDirt(uber, nullptr, 0, false);
}

void CustomPostProcessPass::SetupCircleBloom(CommandBuffer& cmd, const RenderTargetIdentifier& source,
                                             Material& uberMaterial) {
    const CircleBasedBloom& b = *m_CircleBloom;
    // The enum's value is used as a bit shift, so 1 halves each side and 2 quarters it.
    const int shift = static_cast<int>(b.downScaleMode);
    int tw = m_Descriptor.width >> shift;
    int th = m_Descriptor.height >> shift;
    const int largest = std::max({tw, th, 1});
    // For 960 by 540, log2(960) - 1 is about 8.9, which floors to 8 levels before the configured
    // maximum applies. A one-pixel target gives -1 and is raised to 1, and a maximum below 1 also
    // counts as 1.
    const int n = std::clamp(static_cast<int>(std::floor(std::log2(static_cast<float>(largest)) - 1)), 1,
                             std::clamp(b.maxIterationsNum, 1, k_MaxPyramidSize));

    const std::shared_ptr<Material>& circle = m_Materials->circlebloom;
    if (circle) {
        const float t = gammaToLinear(b.threshold);
        // Scatter is mapped from 0..1 to 0.05..0.95, so 0.7 becomes 0.68. The small addition keeps
        // the last component above zero when the threshold or the softness is 0.
        circle->SetVector("_Params", {0.05f + (0.95f - 0.05f) * b.scatter, b.clamp, t, t * b.softKeen + 0.0001f});
        if (b.highQualityFiltering) circle->EnableKeyword("_BLOOM_HQ");
        else circle->DisableKeyword("_BLOOM_HQ");
        if (m_UseRGBM) circle->EnableKeyword("_USE_RGBM");
        else circle->DisableKeyword("_USE_RGBM");
    }
    auto blit = [&](const std::string& from, const std::string& to, int pass) {
        if (circle) cmd.Blit(from, to, circle, pass);
    };

    cmd.GetTemporaryRT(mipDown(0), bloomDescriptor(tw, th));
    cmd.GetTemporaryRT(mipUp(0), bloomDescriptor(tw, th));
    if (circle) cmd.Blit(source, mipDown(0), circle, 0);
    for (int i = 1; i < n; ++i) {
        // Halves the previous level and stops at 1, so a narrow target can keep shrinking along
        // its longer side.
        tw = std::max(1, tw / 2);
        th = std::max(1, th / 2);
        cmd.GetTemporaryRT(mipDown(i), bloomDescriptor(tw, th));
        cmd.GetTemporaryRT(mipUp(i), bloomDescriptor(tw, th));
        if (b.circleBasedSample) {
            blit(mipDown(i - 1), mipDown(i), b.fastMode ? 6 : 4);
        } else {
            // The up target doubles as scratch between the two passes. That is harmless, since the
            // upward loop overwrites it on every level but the last, whose up target is not read
            // again.
            blit(mipDown(i - 1), mipUp(i), 1);
            blit(mipUp(i), mipDown(i), 2);
        }
    }
    // Must match the choice made on the way down: the circle passes pair 4 with 5, or 6 with 7 in
    // fast mode.
    const int upPass = b.circleBasedSample ? (b.fastMode ? 7 : 5) : 3;
    for (int i = n - 2; i >= 0; --i) {
        // The smallest level has no up result, so the climb starts from its down target. With four
        // levels, level 2 reads down 3, level 1 reads up 2 and level 0 reads up 1, leaving the
        // result in up 0.
        const std::string low = i == n - 2 ? mipDown(n - 1) : mipUp(i + 1);
        // A blit carries one source, which is the down level here, so the smaller level is bound
        // as a global and has to be set again before each blit.
        cmd.SetGlobalTexture("_SourceTexLowMip", low);
        blit(mipDown(i), mipUp(i), upPass);
    }
    for (int i = 0; i < n; ++i) {
        cmd.ReleaseTemporaryRT(mipDown(i));
        // Level 0 is spared because it holds the finished bloom that the uber blit samples.
        if (i > 0) cmd.ReleaseTemporaryRT(mipUp(i));
    }

    const Color linear{gammaToLinear(b.tint.r), gammaToLinear(b.tint.g), gammaToLinear(b.tint.b), 1};
    // Dividing by luminance leaves the tint's hue but not its brightness, so intensity alone
    // controls strength. Pure red has a luminance of about 0.213 and becomes about 4.7 in red.
    // Black would divide by zero and is treated as white.
    const float luminance = 0.2126729f * linear.r + 0.7151522f * linear.g + 0.072175f * linear.b;
    const Color tint = luminance > 0 ? Color{linear.r / luminance, linear.g / luminance, linear.b / luminance, 1}
                                     : Color{1, 1, 1, 1};
    uberMaterial.SetVector("_Bloom_Params", {b.intensity, tint.r, tint.g, tint.b});
    uberMaterial.SetFloat("_Bloom_RGBM", m_UseRGBM ? 1.0f : 0.0f);
    cmd.SetGlobalTexture("_Bloom_Texture", mipUp(0));
    setLensDirt(uberMaterial, b.dirtTexture, b.dirtIntensity, b.highQualityFiltering);
}

void CustomPostProcessPass::setLensDirt(Material& uber, const std::shared_ptr<Texture>& dirt, float intensity,
                                        bool hq) {
    std::shared_ptr<Texture> texture = dirt;
    if (!texture) {
        // Made once and kept, so the uber material has a texture bound even when no dirt is set.
        if (!m_BlackTexture) {
            m_BlackTexture = std::make_shared<Texture2D>();
            m_BlackTexture->name = "black";
            m_BlackTexture->width = m_BlackTexture->height = 1;
            m_BlackTexture->pixels = {0, 0, 0, 255};
        }
        texture = m_BlackTexture;
    }
    const float d = texture->height > 0 ? static_cast<float>(texture->width) / static_cast<float>(texture->height) : 1;
    const float s = m_Descriptor.height > 0
                        ? static_cast<float>(m_Descriptor.width) / static_cast<float>(m_Descriptor.height)
                        : 1;
    Vector4 params{1, 1, 0, 0};
    // Crops the dirt texture around its centre so that it fills the screen without stretching. A
    // square texture on a 16:9 target gives d = 1 and s = 1.78, so y is scaled by 0.5625 and
    // offset by 0.21875.
    if (d > s) {
        params.x = s / d;
        params.z = (1 - params.x) * 0.5f;
    } else if (s > d) {
        params.y = d / s;
        params.w = (1 - params.y) * 0.5f;
    }
    uber.SetVector("_LensDirt_Params", params);
    uber.SetFloat("_LensDirt_Intensity", intensity);
    uber.SetTexture("_LensDirt_Texture", texture);
    // Exactly one of four keywords is enabled, and this is where the uber material's bloom variant
    // gets chosen, so both blooms must call this even without dirt.
    const bool dirty = intensity > 0;
    if (hq) uber.EnableKeyword(dirty ? "_BLOOM_HQ_DIRT" : "_BLOOM_HQ");
    else uber.EnableKeyword(dirty ? "_BLOOM_LQ_DIRT" : "_BLOOM_LQ");
}

// Returns whether destination was drawn, which tells the caller whether to swap. The temporary
// targets are taken and released in either case.
bool CustomPostProcessPass::depthOfField(CommandBuffer& cmd, const RenderTargetIdentifier& source,
                                         const RenderTargetIdentifier& destination) {
    const DepthOfField& dof = *m_DepthOfField;
    const int w = std::max(1, m_Descriptor.width);
    const int h = std::max(1, m_Descriptor.height);
    const int w4 = std::max(1, w / 4);
    const int h4 = std::max(1, h / 4);
    const bool gaussian = dof.mode == DepthOfField::Mode::Gaussian;
    const std::shared_ptr<Material>& material =
        gaussian ? m_Materials->gaussianDepthOfField : m_Materials->bokehDepthOfField;

    RenderTextureDescriptor color = m_Descriptor;
    color.depthBufferBits = 0;
    color.msaaSamples = 1;
    color.width = w4;
    color.height = h4;
    RenderTextureDescriptor coc = color;
    coc.colorFormat = RenderTextureFormat::R8;

    // The scale and its inverse belong to the quarter-size targets above; changing one means
    // changing the other.
    cmd.SetGlobalVector("_DownSampleScaleFactor", {0.25f, 0.25f, 4, 4});
    if (gaussian) {
        // The whole-number quotient is kept as it stands: a landscape target gets 0.
        const int q = h4 / w4;
        // A 1080 by 2340 portrait target has quarters of 270 and 585, so the quotient is 2 and a
        // radius setting of 1 becomes 4, with 10 as the cap. The end distance below is raised to
        // the start when it is smaller, so the range cannot invert.
        m_GaussianMaxRadius = std::min(dof.gaussianMaxRadius * 2.0f * static_cast<float>(q), 10.0f);
        if (material)
            material->SetVector("_CoCParams", {dof.gaussianStart, std::max(dof.gaussianStart, dof.gaussianEnd),
                                               m_GaussianMaxRadius, 0});
        RenderTextureDescriptor full = coc;
        full.width = w;
        full.height = h;
        cmd.GetTemporaryRT("_FullCoCTexture", full);
        cmd.GetTemporaryRT("_HalfCoCTexture", coc);
    } else {
        prepareBokehKernel();
        Engine::current().extension<ShaderGlobals>().SetGlobalVectorArray(
            "_BokehKernel", std::vector<Vector4>(m_BokehKernel.begin(), m_BokehKernel.end()));
        // Dividing by 1000 brings the focal length into the unit of the focus distance, as the
        // comparison below requires.
        const float f = dof.focalLength / 1000.0f;
        const float a = dof.focalLength / std::max(dof.aperture, 0.0001f);
        const float p = dof.focusDistance;
        // A focal length of 50 at aperture 5.6, focused at 10, gives 8.93 * 0.05 / 9.95, about
        // 0.045. Focusing at or inside the focal length yields 0, which avoids a zero or negative
        // divisor.
        const float maxCoC = p > f ? (a * f) / (p - f) : 0;
        // The radius limit is 14 lines as a share of the height, about 0.013 at 1080, and is
        // capped at 0.05 for targets under 280 lines.
        if (material)
            material->SetVector("_CoCParams", {p, maxCoC, std::min(0.05f, 14.0f / static_cast<float>(h)),
                                               static_cast<float>(h) / static_cast<float>(w)});
        // Half size in this mode despite the texture's name; only the Gaussian mode takes it at
        // full size.
        RenderTextureDescriptor full = coc;
        full.width = std::max(1, w / 2);
        full.height = std::max(1, h / 2);
        cmd.GetTemporaryRT("_FullCoCTexture", full);
    }
    cmd.GetTemporaryRT("_PingTexture", color);
    cmd.GetTemporaryRT("_PongTexture", color);
    if (material) {
        cmd.Blit(source, "_FullCoCTexture", material, 0);
        cmd.Blit(source, "_PingTexture", material, 1);
        cmd.Blit("_PingTexture", "_PongTexture", material, 2);
        cmd.Blit("_PongTexture", "_PingTexture", material, 3);
        // The blur ends where it began: pass 1 fills ping, pass 2 moves to pong and pass 3 returns
        // to ping, so ping is what the last pass combines with the source.
        cmd.SetGlobalTexture("_DofTexture", "_PingTexture");
        cmd.SetGlobalTexture("_FullCoCTexture", "_FullCoCTexture");
        cmd.Blit(source, destination, material, 4);
    }
    cmd.ReleaseTemporaryRT("_FullCoCTexture");
    // Mirrors the allocation above, as only the Gaussian mode took this target.
    if (gaussian) cmd.ReleaseTemporaryRT("_HalfCoCTexture");
    cmd.ReleaseTemporaryRT("_PingTexture");
    cmd.ReleaseTemporaryRT("_PongTexture");
    return material != nullptr;
}

void CustomPostProcessPass::prepareBokehKernel() {
    const DepthOfField& dof = *m_DepthOfField;
    // Covers the three settings the kernel is computed from; a new setting that shapes the kernel
    // must be added here, or a change to it would keep the old points.
    const int hash = static_cast<int>(std::hash<float>{}(dof.bladeCurvature) * 31u +
                                      std::hash<float>{}(dof.bladeRotation) * 17u +
                                      static_cast<std::size_t>(dof.bladeCount));
    // The separate flag forces the first computation even if the hash happens to equal the
    // member's initial value.
    if (m_HasBokehKernel && hash == m_BokehHash) return;
    m_BokehHash = hash;
    m_HasBokehKernel = true;

    constexpr int kRings = 3;
    constexpr int kPointsPerRing = 3;
    constexpr float pi = std::numbers::pi_v<float>;
    const float blades = static_cast<float>(std::max(3, dof.bladeCount));
    // Used as an exponent below: a blade curvature of 1 gives 0, which makes the aperture round,
    // while 0 gives 1 and the full polygon.
    const float curvature = 1.0f - dof.bladeCurvature;
    const float rotation = dof.bladeRotation * pi / 180.0f;
    std::size_t idx = 0;
    // Ring 1 has three points and ring 2 has six, so nine entries are written and m_BokehKernel
    // must hold at least that many.
    for (int ring = 1; ring < kRings; ++ring) {
        const float bias = 1.0f / kPointsPerRing;
        // Ring 1 lies at 1.333 / 2.333, about 0.57, and ring 2 at exactly 1.
        const float radius = (static_cast<float>(ring) + bias) / (kRings - 1.0f + bias);
        const int points = ring * kPointsPerRing;
        for (int point = 0; point < points; ++point) {
            // The point on the rotated polygon of the aperture's blades.
            const float phi = 2.0f * pi * static_cast<float>(point) / static_cast<float>(points);
            const float nt = std::cos(pi / blades);
            // Folds the angle into the sector of its nearest blade, so nt / dt is the distance to
            // the polygon's edge. With six blades it is about 0.866 at an edge's middle and 1 at a
            // corner.
            const float dt = std::cos(phi - (2.0f * pi / blades) * std::floor((blades * phi + pi) / (2.0f * pi)));
            const float r = radius * std::pow(nt / dt, curvature);
            m_BokehKernel[idx++] = {r * std::cos(phi - rotation), r * std::sin(phi - rotation), 0, 0};
        }
    }
}

} // namespace zq
