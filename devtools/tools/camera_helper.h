#pragma once
#include "devtools/tools/ground_plane.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <optional>

namespace zq {
class Camera;
}

namespace zq::EasyGPUInstancing {

// Projects screen points onto the instancing demo's ground, a hair above
// the origin so that points land on top of the floor.
class CameraHelper : public Component {
public:
    const char* typeName() const override { return "CameraHelper"; }
    static constexpr GroundPlane XY{0.01f};

    void awake() override;
    Camera* camera() const { return _camera.get(); }

    // Nothing when the ray misses the plane.
    static std::optional<Vector3> CastPosition(const Camera& camera, float x, float y);

private:
    Ref<Camera> _camera;
};

} // namespace zq::EasyGPUInstancing
