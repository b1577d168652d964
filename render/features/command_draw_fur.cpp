#include "render/features/command_draw_fur.h"

#include "platform/render/command_buffer.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "world/quality/zq_gfx_mgr.h"

namespace zq {

void CommandDrawFur::start() {
    ZqGfxMgr* gfx = ZqGfxMgr::Instance();
    if (!gfx || gfx->qualityLevel <= 1) setEnabled(false);
}

void CommandDrawFur::lateUpdate() {
    Renderer* r = target.get();
    if (!r || !furMaterial) return;
    CommandBuffer cmd("CommandDrawFur");
    for (int shell = 0; shell < shellCount; ++shell) cmd.DrawRenderer(*r, furMaterial, 0, 0);
    Graphics::ExecuteCommandBuffer(cmd);
}

} // namespace zq
