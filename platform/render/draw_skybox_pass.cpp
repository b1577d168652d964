/*
 * Records one draw with a null mesh and reads the sky-box material at execution, so a material
 * changed between frames needs no set-up call.
 */
#include "platform/render/draw_skybox_pass.h"

#include "platform/render/command_buffer.h"
#include "platform/render/render_settings.h"
#include "platform/render/scriptable_render_context.h"

namespace zq {

DrawSkyboxPass::DrawSkyboxPass(RenderPassEvent event) : ScriptableRenderPass("DrawSkybox", event) {}

void DrawSkyboxPass::Execute(ScriptableRenderContext& context, RenderingData&) {
    CommandBuffer cmd(name);
    cmd.DrawMesh(nullptr, RenderSettings::current().skybox);
    context.ExecuteCommandBuffer(cmd);
}

} // namespace zq
