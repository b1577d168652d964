#include "render/features/draw_volumetric_cloud.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/render/command_buffer.h"
#include "platform/render/graphics.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "world/quality/gfx_effect_type.h"
#include "world/quality/zq_gfx_mgr.h"

namespace zq {

void DrawVolumetricCloud::start() {
    onGfx_ = EventNoneHandler::of(this, &DrawVolumetricCloud::Check);
    ZqEventMgr::Instance().Register(ZqEventType::UPDATE_GFX_EFFECT, onGfx_);
    listening_ = true;
    Check();
}

void DrawVolumetricCloud::Check() {
    ZqGfxMgr* gfx = ZqGfxMgr::Instance();
    const bool on = gfx && gfx->isEffectOpened(VolumetricCloud);
    setEnabled(on);
    Light* light = mainLight.get();
    if (!light) return;
    if (on && castShadows && gfx->qualityLevel == 2) {
        light->shadows = LightShadows::Soft;
        light->softShadowFilter = gfx->isEffectOpened(NgssSoftShadow);
    } else {
        light->softShadowFilter = false;
        light->shadows = LightShadows::None;
    }
}

void DrawVolumetricCloud::update() {
    if (!quad || !material || layerCount <= 0) return;
    CommandBuffer cmd("DrawVolumetricCloud");
    cmd.DrawMeshInstanced(quad, 0, material, 0, layerCount);
    Graphics::ExecuteCommandBuffer(cmd);
}

void DrawVolumetricCloud::onDestroy() {
    if (!listening_) return;
    listening_ = false;
    if (auto* bus = ZqEventMgr::TryInstance()) bus->Unregister(ZqEventType::UPDATE_GFX_EFFECT, onGfx_);
}

} // namespace zq
