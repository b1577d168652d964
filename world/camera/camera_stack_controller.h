#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/camera.h"

#include <vector>

namespace zq {

class UniversalAdditionalCameraData;

// Keeps the render pipeline's camera stack in order: of the cameras that
// carry one, the lowest depth is the base camera and the others are its
// overlays by depth (equal depths in enabling order), sorted again whenever
// a controller is enabled or disabled.
class CameraStackController : public Component {
public:
    const char* typeName() const override { return "CameraStackController"; }

    int depth = 0;

    // Orders the stack of the enabled controllers.
    static void Sort();
    static int CameraComparer(const CameraStackController& x, const CameraStackController& y) {
        return x.depth - y.depth;
    }
    // The enabled controllers that have a camera with the pipeline's data, in stack order.
    static std::vector<CameraStackController*> CameraControllers();

    Camera* camera() const { return _cam.get(); }

    void onEnable() override;
    void onDisable() override;

private:
    Ref<Camera> _cam;
    Ref<UniversalAdditionalCameraData> _universalAdditionalCameraData;
    bool looked_ = false;
};

} // namespace zq
