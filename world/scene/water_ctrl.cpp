/*
 * Gives the water its own orthographic camera, posed once from the UI camera, and feeds that
 * camera's picture to the surface material. start checks both prerequisites before creating
 * anything, so a failed start leaves SelfMat as it was, and update skips a null material.
 */
#include "world/scene/water_ctrl.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"

namespace zq {

void WaterCtrl::start() {
    GameObject* source = GameObject::find(kSourceCamera);
    Camera* ui = source ? source->getComponent<Camera>() : nullptr;
    auto* own = gameObject().getComponent<MeshRenderer>();
    if (!ui || !own) {
        EngineLog::instance().error(
            "WaterCtrl on " + name() + ": " +
            (!ui ? std::string("no camera ") + kSourceCamera : std::string("no mesh renderer")) +
            ", the water stays still");
        return;
    }
    GameObject& go = GameObject::create("water_render");
    go.transform().setPosition(ui->transform().position());
    go.transform().setRotation(ui->transform().rotation());
    auto& cam = go.addComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 1;
    cam.allowDynamicResolution = false;
    cam.allowHDR = false;
    cam.allowMSAA = false;
    cam.useOcclusionCulling = false;
    // An orthographic view may have a negative near plane; this one also takes in objects up to 50
    // units behind the camera's position.
    cam.nearClipPlane = -50;
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.targetTexture = RenderTarget;
    RenderCamera = Ref<Camera>(cam);
    SelfMat = own->material();
}

void WaterCtrl::update() {
    // Setting it every frame lets the material follow a replaced RenderTarget, whereas the camera
    // keeps the target it got in start.
    if (SelfMat) SelfMat->SetTexture("_SourceTex", RenderTarget);
}

} // namespace zq
