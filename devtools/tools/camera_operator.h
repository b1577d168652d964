#pragma once
#include "devtools/tools/ground_plane.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/gui/gizmo_drawer.h"

#include <optional>

namespace zq {
class Camera;
class GameObject;
} // namespace zq

namespace zq::EasyGPUInstancing {

// The instancing demo's touch camera: one finger pans over the ground by
// moving a target the camera follows, two fingers (or Alt and the wheel)
// change the camera's distance to it.
class CameraOperator : public Component, public GizmoDrawer {
public:
    const char* typeName() const override { return "CameraOperator"; }
    enum class OperationType { Invalid = 0, None = 1, Move = 2, Scale = 3 };
    static constexpr GroundPlane RayCastPlane{0};
    static constexpr const char* kNoCamera = "计算点击位置出错，没有设置相机！";
    static constexpr const char* kTargetName = "[CameraTarget]";
    // Squared ground distance a finger must travel before the view pans.
    static constexpr float kPanThreshold = 0.05f;

    OperationType currentOperation = OperationType::Invalid;
    Ref<Camera> mainCamera;
    Vector3 lastTouchedPosition{};
    Vector2 distanceRange{0, 0};
    float currentDistance = 30;
    float scallSpeed = 10;
    float lastTouchDistance = 0;

    // Made on the ground where the camera looks (or below it when it looks
    // past the ground) when there is none.
    GameObject& CameraTarget();
    GameObject* cameraTarget() const { return cameraTarget_.get(); }
    Camera* MainCamera();
    // Nothing without a camera or when the ray misses the ground.
    std::optional<Vector3> CastPosition(float x, float y);

    void start() override;
    void update() override { TouchOperation(); }
    void lateUpdate() override { UpdateCameraPosition(); }
    void onDestroy() override;
    void onDrawGizmos(DebugDraw& draw) override;
    void remapReferences(const ObjectRemap& copies) override;

    void TouchOperation();
    void MouseOperation();
    void UpdateCameraPosition();
    void OnGroundTargetMove(float dx, float dy, float dz);

private:
    // The camera, or null after logging its absence (once until one is set).
    Camera* cameraOrLog();
    void movedTo(Vector3 p);
    void zoomBy(float change);

    Ref<GameObject> cameraTarget_;
    bool missingCameraLogged_ = false;
};

} // namespace zq::EasyGPUInstancing
