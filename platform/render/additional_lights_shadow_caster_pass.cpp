/*
 * Picks the spot lights that cast shadows, draws the camera's casters into a depth atlas taken for
 * them, then switches on the shadow keyword and binds the atlas for later shaders. Setup must run
 * first, as Configure and Execute work from the list and size it leaves and do nothing when the
 * list is empty.
 */
#include "platform/render/additional_lights_shadow_caster_pass.h"

#include "platform/render/command_buffer.h"
#include "platform/render/drawing_settings.h"
#include "platform/render/light.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/shadow_utils.h"

#include <algorithm>

namespace zq {

AdditionalLightsShadowCasterPass::AdditionalLightsShadowCasterPass(RenderPassEvent event)
    : ScriptableRenderPass("AdditionalLightsShadowCasterPass", event) {}

bool AdditionalLightsShadowCasterPass::Setup(const std::vector<Light*>& lights, int atlasResolution) {
    lights_.clear();
    for (const Light* l : lights)
        if (l->type == LightType::Spot && l->shadows != LightShadows::None &&
            static_cast<int>(lights_.size()) < kMaxShadowedLights)
            lights_.push_back(l);
    // atlas_ and tile_ keep their earlier values here; the empty list is what stops the later
    // stages.
    if (lights_.empty()) return false;
    atlas_ = std::max(1, atlasResolution);
    tile_ = ShadowUtils::GetMaxTileResolutionInAtlas(atlas_, atlas_, static_cast<int>(lights_.size()));
    return true;
}

void AdditionalLightsShadowCasterPass::Configure(CommandBuffer& cmd, const RenderTextureDescriptor&) {
    if (lights_.empty()) return;
    ShadowUtils::GetTemporaryDepthTarget(cmd, kShadowmapTexture, atlas_, atlas_, 16);
    taken_ = true;
}

void AdditionalLightsShadowCasterPass::Execute(ScriptableRenderContext& context, RenderingData& data) {
    if (lights_.empty()) return;
    const CullingResults casters = ShadowUtils::ShadowCasters(data);
    DrawingSettings drawing;
    drawing.shaderPassNames = {"ShadowCaster"};
    {
        // The scope ends before the command buffer below binds the same texture for reading.
        ScriptableRenderContext::AttachmentScope into(context, {kShadowmapTexture, atlas_, atlas_});
        for (std::size_t i = 0; i < lights_.size(); ++i)
            context.DrawRenderers(casters, drawing, FilteringSettings{});
    }
    CommandBuffer cmd(name);
    cmd.EnableShaderKeyword("_ADDITIONAL_LIGHT_SHADOWS");
    cmd.SetGlobalTexture(kShadowmapTexture, kShadowmapTexture);
    context.ExecuteCommandBuffer(cmd);
}

void AdditionalLightsShadowCasterPass::OnCameraCleanup(CommandBuffer& cmd) {
    // The flag keeps clean-up from releasing an atlas that Configure never took, or the same one
    // twice.
    if (taken_) cmd.ReleaseTemporaryRT(kShadowmapTexture);
    taken_ = false;
}

} // namespace zq
