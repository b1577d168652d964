/*
 * Renders the main light's shadow casters into a temporary depth map and then publishes the
 * keywords and constants that receiving shaders read. Setup runs first for a camera: it sizes the
 * map, extracts the cascade data and sets light_ only once everything has succeeded. Configure
 * takes the depth target, Execute draws the cascades and publishes the receiver state, and
 * OnCameraCleanup gives the target back. A null light_ is the shared signal that turns Configure
 * and Execute into no-ops, so a camera without shadows costs nothing here.
 */
#include "render/features/custom_main_light_shadow_caster_pass.h"

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/render/command_buffer.h"
#include "platform/render/drawing_settings.h"
#include "platform/render/light.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"

#include <algorithm>
#include <string>

namespace zq {

namespace {

// Serves twice: as the floor for the near plane handed to the extraction, and as the light near
// plane beyond which a single cascade is scaled. Changing it moves both.
constexpr float kMinNearPlane = 0.1f;

// With no current engine this yields false, and since the constructor stores the result in a const
// member, an engine that appears later does not change it.
bool boxFilterHere() {
    Engine* engine = Engine::tryCurrent();
    return engine && CustomMainLightShadowCasterPass::SupportsBoxFilterForShadows(engine->application(),
                                                                                   engine->device());
}

// Only the first three diagonal entries are written; the rest keep what a default Matrix4x4 holds.
Matrix4x4 uniformScale(float s) {
    Matrix4x4 m;
    for (int i = 0; i < 3; ++i) m.at(i, i) = s;
    return m;
}

} // namespace

CustomMainLightShadowCasterPass::CustomMainLightShadowCasterPass(RenderPassEvent event)
    : ScriptableRenderPass("CustomMainLightShadowCasterPass", event), m_SupportsBoxFilterForShadows(boxFilterHere()) {}

bool CustomMainLightShadowCasterPass::SupportsBoxFilterForShadows(const ApplicationSettings& application,
                                                                  const DeviceSettings& device) {
    const bool mobile = application.platform == "Android" || application.platform == "IPhonePlayer";
    return mobile || device.graphicsDeviceType == "Switch" || device.graphicsDeviceType == "OpenGLES3";
}

bool CustomMainLightShadowCasterPass::Setup(ScriptableRenderContext& context, RenderingData& data,
                                            const Light* mainLight, const ShadowData& shadowData) {
    // Cleared before the early return, so a camera without a shadowing light cannot draw with the
    // previous camera's light or slices.
    light_ = nullptr;
    m_ShadowCasterCascadesCount = 0;
    m_CascadeSlices = {};
    m_CascadeSplitDistances = {};
    if (!mainLight || mainLight->shadows == LightShadows::None) return false;
    shadowData_ = shadowData;
    // The upper bound keeps the cascade index inside the fixed arrays here and inside the four
    // vector components used for the radii.
    m_ShadowCasterCascadesCount = std::clamp(shadowData.mainLightShadowCascadesCount, 1, k_MaxCascades);
    m_ShadowmapWidth = std::max(1, shadowData.mainLightShadowmapWidth);
    // Two cascades need only half the height, so 2048 by 2048 becomes 2048 by 1024; other counts
    // keep it whole. The outer max keeps a height of 1 from halving to 0, which would later be
    // divided by.
    m_ShadowmapHeight = std::max(1, m_ShadowCasterCascadesCount == 2 ? shadowData.mainLightShadowmapHeight >> 1
                                                                       : shadowData.mainLightShadowmapHeight);
    const int resolution =
        ShadowUtils::GetMaxTileResolutionInAtlas(m_ShadowmapWidth, m_ShadowmapHeight, m_ShadowCasterCascadesCount);
    // A light near plane of 1 gives 0.25 below, while 0.2 gives 0.05 and is raised to 0.1.
    const float n = mainLight->shadowNearPlane;
    // A near plane close to the light keeps casters just in front of the
    // camera in the map; the scale below makes up the depth it costs.
    const float nearPlane = std::max(0.25f * n, kMinNearPlane);
    for (int c = 0; c < m_ShadowCasterCascadesCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // A failure returns with light_ still null, so the later steps skip this camera even
        // though the count and any earlier slices are already filled in.
        if (!ShadowUtils::ExtractDirectionalLightMatrix(context, data, shadowData_, *mainLight, c, m_ShadowmapWidth,
                                                        m_ShadowmapHeight, resolution, nearPlane,
                                                        m_CascadeSplitDistances[i], m_CascadeSlices[i]))
            return false;
        if (m_ShadowCasterCascadesCount == 1 && n > kMinNearPlane) {
            // A near plane of 1 gives a scale of 2. The same factor goes on the right of both
            // matrices, so the view and the receivers' transform stay in step; changing one alone
            // would shift the shadows.
            const Matrix4x4 s = uniformScale(n + 1);
            m_CascadeSlices[i].viewMatrix = m_CascadeSlices[i].viewMatrix * s;
            m_CascadeSlices[i].shadowTransform = m_CascadeSlices[i].shadowTransform * s;
        }
    }
    // Set last, as the mark that every cascade was extracted. The pointer is borrowed, so the
    // light must stay alive until Execute has run.
    light_ = mainLight;
    // Both the light and the pipeline must ask for soft shadows; either one alone gives hard ones.
    softShadows_ = mainLight->shadows == LightShadows::Soft && shadowData.supportsSoftShadows;
    m_MaxShadowDistance = data.maxShadowDistance * data.maxShadowDistance;
    return true;
}

void CustomMainLightShadowCasterPass::Configure(CommandBuffer& cmd, const RenderTextureDescriptor&) {
    if (!light_) return;
    ShadowUtils::GetTemporaryDepthTarget(cmd, k_MainLightShadowmapTexture, m_ShadowmapWidth, m_ShadowmapHeight,
                                         k_ShadowmapBufferBits);
    // Remembered so that cleanup releases the target only when this pass really took it.
    taken_ = true;
}

void CustomMainLightShadowCasterPass::Execute(ScriptableRenderContext& context, RenderingData& data) {
    if (!light_) return;
    const CullingResults casters = ShadowUtils::ShadowCasters(data);
    DrawingSettings drawing;
    drawing.shaderPassNames = {"ShadowCaster"};
    const Vector3 towardLight = -light_->transform().forward();
    CommandBuffer cmd(name);
    // The casters go into the shadow map, not the camera's colour.
    ScriptableRenderContext::AttachmentScope into(context, {k_MainLightShadowmapTexture, m_ShadowmapWidth,
                                                            m_ShadowmapHeight});
    for (int c = 0; c < m_ShadowCasterCascadesCount; ++c) {
        const ShadowSliceData& slice = m_CascadeSlices[static_cast<std::size_t>(c)];
        // Depth and normal bias in world units of one texel of the cascade.
        const float frustumSize = slice.projectionMatrix.at(0, 0) != 0 ? 2.0f / slice.projectionMatrix.at(0, 0) : 0;
        // A first projection entry of 0.1 spans 2 / 0.1 = 20 units, which over 1024 texels is
        // about 0.0195 per texel. A zero entry or resolution gives no bias instead of a division
        // by zero.
        float texel = slice.resolution > 0 ? frustumSize / static_cast<float>(slice.resolution) : 0;
        // Soft filtering reads beyond a single texel, so the bias grows with it: 0.0195 becomes
        // about 0.049.
        if (softShadows_) texel *= 2.5f;
        cmd.SetGlobalVector("_ShadowBias", {-light_->shadowBias * texel, -light_->shadowNormalBias * texel, 0, 0});
        cmd.SetGlobalVector("_LightDirection", {towardLight.x, towardLight.y, towardLight.z, 0});
        // The bias has to reach the context before the draw that uses it, and clearing afterwards
        // keeps the next cascade from replaying it.
        context.ExecuteCommandBuffer(cmd);
        cmd.Clear();
        context.DrawRenderers(casters, drawing, FilteringSettings{});
    }
    // Global keywords outlive this pass, so each branch also disables the other's keyword;
    // otherwise both could be on after the cascade count changes.
    const bool cascades = m_ShadowCasterCascadesCount > 1;
    if (cascades) {
        cmd.DisableShaderKeyword("_MAIN_LIGHT_SHADOWS");
        cmd.EnableShaderKeyword("_MAIN_LIGHT_SHADOWS_CASCADE");
    } else {
        cmd.EnableShaderKeyword("_MAIN_LIGHT_SHADOWS");
        cmd.DisableShaderKeyword("_MAIN_LIGHT_SHADOWS_CASCADE");
    }
    if (softShadows_) cmd.EnableShaderKeyword("_SHADOWS_SOFT");
    else cmd.DisableShaderKeyword("_SHADOWS_SOFT");
    setupReceiverConstants(cmd);
    context.ExecuteCommandBuffer(cmd);
}

// Expects light_ to be set and the map size to be at least 1, both of which Setup has ensured by
// the time Execute calls it.
void CustomMainLightShadowCasterPass::setupReceiverConstants(CommandBuffer& cmd) const {
    const float invW = 1.0f / static_cast<float>(m_ShadowmapWidth);
    const float invH = 1.0f / static_cast<float>(m_ShadowmapHeight);
    const float halfW = 0.5f * invW;
    const float halfH = 0.5f * invH;
    cmd.SetGlobalTexture(k_MainLightShadowmapTexture, k_MainLightShadowmapTexture);
    cmd.SetGlobalVector("_MainLightShadowParams", {light_->shadowStrength, softShadows_ ? 1.0f : 0.0f, 0, 0});
    if (m_ShadowCasterCascadesCount > 1) {
        Vector4 radii;
        // Maps the cascade index to a component, so the squared radius of cascade 2 lands in z. A
        // radius of 10 is stored as 100, ready to compare with a squared distance.
        float* r[4] = {&radii.x, &radii.y, &radii.z, &radii.w};
        for (int c = 0; c < m_ShadowCasterCascadesCount; ++c) {
            const Vector4& s = m_CascadeSplitDistances[static_cast<std::size_t>(c)];
            cmd.SetGlobalVector("_CascadeShadowSplitSpheres" + std::to_string(c), {s.x, s.y, s.z, 0});
            *r[c] = s.w * s.w;
        }
        cmd.SetGlobalVector("_CascadeShadowSplitSphereRadii", radii);
    }
    // Follows the pipeline's setting, not softShadows_, so the map size is also published for a
    // light with hard shadows.
    if (shadowData_.supportsSoftShadows) {
        if (m_SupportsBoxFilterForShadows) {
            // The four offsets are the corners half a texel away from the sample; for a width of
            // 2048 that is 1 / 4096 in x.
            cmd.SetGlobalVector("_MainLightShadowOffset0", {-halfW, -halfH, 0, 0});
            cmd.SetGlobalVector("_MainLightShadowOffset1", {halfW, -halfH, 0, 0});
            cmd.SetGlobalVector("_MainLightShadowOffset2", {-halfW, halfH, 0, 0});
            cmd.SetGlobalVector("_MainLightShadowOffset3", {halfW, halfH, 0, 0});
        }
        cmd.SetGlobalVector("_MainLightShadowmapSize",
                            {invW, invH, static_cast<float>(m_ShadowmapWidth), static_cast<float>(m_ShadowmapHeight)});
    }
}

void CustomMainLightShadowCasterPass::OnCameraCleanup(CommandBuffer& cmd) {
    if (taken_) cmd.ReleaseTemporaryRT(k_MainLightShadowmapTexture);
    taken_ = false;
}

} // namespace zq
