#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <memory>

namespace zq {

class Camera;
class Material;
class RenderTexture;

// A water surface fed by a camera of its own: at start a camera "water_render"
// takes the place of the scene's "ui_camera" and renders into RenderTarget,
// which the surface's material reads as "_SourceTex" every frame. Without
// "ui_camera" or its own mesh renderer it logs one error and idles.
class WaterCtrl : public Component {
public:
    const char* typeName() const override { return "WaterCtrl"; }
    static constexpr const char* kSourceCamera = "ui_camera";

    Ref<Camera> RenderCamera;
    std::shared_ptr<RenderTexture> RenderTarget;
    std::shared_ptr<Material> SelfMat;

    void start() override;
    void update() override;
};

} // namespace zq
