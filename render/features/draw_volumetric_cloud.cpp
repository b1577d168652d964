/*
 * Builds a stack of quad matrices from the object's placement and submits them for drawing on
 * every update. The quality check decides whether the component is enabled, and so whether updates
 * draw at all, then rebuilds the stack and sets the main light's shadows. It runs at start and
 * again on each quality event until the component is destroyed.
 */
#include "render/features/draw_volumetric_cloud.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_rendering.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "world/quality/gfx_effect_type.h"
#include "world/quality/zq_gfx_mgr.h"

#include <algorithm>

namespace zq {

void DrawVolumetricCloud::start() {
    // The handler is kept in a member because onDestroy must unregister the same one.
    onGfx_ = EventNoneHandler::of(this, &DrawVolumetricCloud::Check);
    ZqEventMgr::Instance().Register(ZqEventType::UPDATE_GFX_EFFECT, onGfx_);
    listening_ = true;
    Check();
}

void DrawVolumetricCloud::Check() {
    ZqGfxMgr* gfx = ZqGfxMgr::Instance();
    // This return comes before the light is reached, so switching the cloud off leaves the light's
    // shadow settings as they were.
    if (!gfx || !gfx->isEffectOpened(VolumetricCloud)) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    SetUp();
    Light* light = MainLight.get();
    if (!light) return;
    if (castShadows && gfx->qualityLevel == 2) {
        light->shadows = LightShadows::Soft;
        light->softShadowFilter = gfx->isEffectOpened(NgssSoftShadow);
    } else {
        light->softShadowFilter = false;
        light->shadows = LightShadows::None;
    }
}

void DrawVolumetricCloud::SetUp() {
    // Nothing here sets hasInit, so without content that sets it the stack is rebuilt at every
    // successful check. Moving the object between checks does not move the stack.
    if (hasInit) return;
    // The lower bound keeps the division by n below valid; the upper one keeps the stack within a
    // single instanced draw.
    horizontalStackSize = std::clamp(horizontalStackSize, 1, kMaxStackSize);
    const int n = horizontalStackSize;
    layer = gameObject().layer();
    const Vector3 p = transform().position();
    if (cloudMaterial) {
        cloudMaterial->SetFloat("_midYValue", p.y);
        cloudMaterial->SetFloat("_cloudHeight", cloudHeight);
        cloudMaterial->enableInstancing = useGpuInstancing;
    }
    // With a cloudHeight of 1 and 20 quads the spacing is 0.025. The top then lies 0.25 above the
    // object and the last quad 0.225 below it.
    offset = cloudHeight / n * 0.5f;
    const Vector3 up = Vector3::up();
    const Vector3 top = p + up * (offset * n * 0.5f);
    matrices.resize(n);
    for (int i = 0; i < n; ++i)
        matrices[i] =
            Matrix4x4::trs(top - up * (offset * i), transform().rotation(), transform().localScale());
}

void DrawVolumetricCloud::update() {
    // Both fields are public and content may bring its own matrices, so the smaller count prevents
    // reading past the end.
    const int n = std::min<int>(horizontalStackSize, static_cast<int>(matrices.size()));
    if (!quadMesh || n <= 0) return;
    auto& draws = InstancedRendering::current();
    Camera* camera = m_camera.get();
    if (useGpuInstancing) {
        const int count = castShadows ? n - 1 : n;
        if (camera)
            draws.DrawMeshInstanced(quadMesh, 0, cloudMaterial, matrices, count, nullptr, false, false, layer,
                                    camera);
        else
            draws.DrawMeshInstancedEveryCamera(quadMesh, 0, cloudMaterial, matrices, count, nullptr, false,
                                               false, layer);
        return;
    }
    // Only the last and lowest quad casts a shadow, so the stack throws one rather than n.
    for (int i = 0; i < n; ++i)
        draws.DrawMesh(quadMesh, matrices[i], cloudMaterial, layer, camera, 0, nullptr,
                       castShadows && i == n - 1, false, false);
}

void DrawVolumetricCloud::onDestroy() {
    // A component destroyed before its start never registered. The event manager may also be gone
    // already, hence the lookup that can return null.
    if (!listening_) return;
    listening_ = false;
    if (auto* bus = ZqEventMgr::TryInstance()) bus->Unregister(ZqEventType::UPDATE_GFX_EFFECT, onGfx_);
}

void DrawVolumetricCloud::remapReferences(const ObjectRemap& copies) {
    copies.apply(m_camera);
    copies.apply(MainLight);
}

} // namespace zq
