/*
 * Moves a camera over a ground plane by touch or mouse. Screen points are cast onto RayCastPlane;
 * a drag shifts a separate target object, a pinch or a scroll changes currentDistance, and neither
 * touches the camera. UpdateCameraPosition then draws the camera towards the point that lies that
 * distance behind the target, so it has to be called repeatedly. currentOperation carries the
 * gesture from one call to the next, and lastTouchedPosition holds the ground point a drag is
 * measured from.
 */
#include "devtools/tools/camera_operator.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/gui/debug_draw.h"
#include "platform/gui/touch_input.h"
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

namespace zq::EasyGPUInstancing {

namespace {

float frameTime() { return Engine::current().time().deltaTime(); }

float distance(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

} // namespace

Camera* CameraOperator::MainCamera() {
    if (!mainCamera) mainCamera = Camera::main();
    return mainCamera.get();
}

// Creates the target on first use where the camera's view meets the plane, so that the first move
// starts from what is in view. If the ray misses, the camera's own x and z on the plane are taken;
// without a camera, the origin.
GameObject& CameraOperator::CameraTarget() {
    if (GameObject* t = cameraTarget_.get()) return *t;
    Vector3 at{};
    if (Camera* cam = MainCamera()) {
        const Transform& ct = cam->transform();
        const Vector3 from = ct.position();
        at = RayCastPlane.Raycast({from, ct.forward()}).value_or(Vector3{from.x, RayCastPlane.height, from.z});
    }
    GameObject& t = GameObject::create(kTargetName);
    t.transform().setPosition(at);
    cameraTarget_ = t;
    return t;
}

std::optional<Vector3> CameraOperator::CastPosition(float x, float y) {
    Camera* cam = MainCamera();
    if (!cam) return std::nullopt;
    return RayCastPlane.Cast(*cam, x, y);
}

void CameraOperator::start() {
    currentOperation = OperationType::None;
    // Starts at the far end of the zoom range.
    currentDistance = distanceRange.y;
}

void CameraOperator::onDestroy() {
    if (GameObject* t = cameraTarget_.get()) destroyImmediate(*t);
}

void CameraOperator::onDrawGizmos(DebugDraw& draw) {
    if (GameObject* t = cameraTarget_.get()) {
        draw.gizmoColor = {1, 0, 0, 1};
        draw.DrawSphere(t->transform().position(), 1);
    }
}

void CameraOperator::remapReferences(const ObjectRemap& copies) {
    copies.apply(mainCamera);
    copies.apply(cameraTarget_);
}

// Logs a missing camera once, not at each call; finding one resets the flag, so a later loss is
// logged again.
Camera* CameraOperator::cameraOrLog() {
    Camera* cam = MainCamera();
    if (cam) {
        missingCameraLogged_ = false;
    } else if (!missingCameraLogged_) {
        EngineLog::instance().error(kNoCamera);
        missingCameraLogged_ = true;
    }
    return cam;
}

void CameraOperator::OnGroundTargetMove(float dx, float dy, float dz) {
    Transform& t = CameraTarget().transform();
    // Subtracted, so that the ground seems to follow the finger: a drag of 1 along x moves the
    // target by -1.
    t.setLocalPosition(t.localPosition() - Vector3{dx, dy, dz});
}

void CameraOperator::movedTo(Vector3 p) {
    const Vector3 d = p - lastTouchedPosition;
    // The squared length is compared, so kPanThreshold is a squared distance too.
    if (d.x * d.x + d.y * d.y + d.z * d.z >= kPanThreshold) {
        currentOperation = OperationType::Move;
        lastTouchedPosition = p;
        OnGroundTargetMove(d.x, 0, d.z);
    } else if (currentOperation == OperationType::Move) {
        // Below the threshold the move is kept back and adds up with the next ones.
        currentOperation = OperationType::None;
    }
}

void CameraOperator::zoomBy(float change) {
    // A positive change brings the camera closer.
    currentDistance = std::clamp(currentDistance - change, distanceRange.x, distanceRange.y);
}

void CameraOperator::TouchOperation() {
    Camera* cam = cameraOrLog();
    if (!cam) return;
    TouchInput& input = TouchInput::current();
    if (input.IsPointerOverUI()) {
        currentOperation = OperationType::Invalid;
        return;
    }
    const int count = input.touchCount();
    if (count == 0) {
        currentOperation = OperationType::None;
        lastTouchDistance = 0;
        return;
    }
    if (count == 1) {
        // A pinch, or a gesture that began on the UI, owns the fingers until all lift.
        if (currentOperation == OperationType::Scale || currentOperation == OperationType::Invalid) return;
        const Touch& t = input.GetTouch(0);
        const auto p = RayCastPlane.Cast(*cam, t.position.x, t.position.y);
        if (!p) return;
        switch (t.phase) {
        case TouchPhase::Began:
            currentOperation = OperationType::Move;
            lastTouchedPosition = *p;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            currentOperation = OperationType::None;
            lastTouchedPosition = *p;
            break;
        case TouchPhase::Stationary: break;
        case TouchPhase::Moved: movedTo(*p); break;
        }
        return;
    }
    const Touch& a = input.GetTouch(0);
    const Touch& b = input.GetTouch(1);
    // The second finger's landing only records the spread, so the pinch starts without a jump.
    if (b.phase == TouchPhase::Began) {
        currentOperation = OperationType::Scale;
        lastTouchDistance = distance(a.position, b.position);
    } else if (a.phase == TouchPhase::Moved || b.phase == TouchPhase::Moved) {
        const float s = distance(a.position, b.position);
        // Zooms by the change in spread since the last move, scaled by frame time: going from 100
        // to 150 in a frame of 0.02 s brings the camera 1 unit closer.
        zoomBy((s - lastTouchDistance) * frameTime());
        lastTouchDistance = s;
    }
}

void CameraOperator::MouseOperation() {
    Camera* cam = cameraOrLog();
    if (!cam) return;
    TouchInput& input = TouchInput::current();
    if (input.GetKey(KeyCode::LeftAlt)) zoomBy(input.mouseScrollDelta() * scallSpeed * frameTime());
    const Vector2 m = input.mousePosition();
    const auto p = RayCastPlane.Cast(*cam, m.x, m.y);
    // The press is handled before the hold below, so a drag starts from the pressed point and not
    // from where the last one ended.
    if (input.GetMouseButtonDown()) {
        if (input.IsPointerOverUI()) currentOperation = OperationType::Invalid;
        else if (p) lastTouchedPosition = *p;
    }
    if (input.GetMouseButton() && currentOperation != OperationType::Invalid && p) movedTo(*p);
    if (input.GetMouseButtonUp()) {
        if (p) lastTouchedPosition = *p;
        // Also ends the Invalid state of a press that began on the UI, so the next drag works
        // again.
        currentOperation = OperationType::None;
    }
}

void CameraOperator::UpdateCameraPosition() {
    // Reads the stored references and creates nothing: until a camera has been found and a target
    // made, the call has no effect.
    Camera* cam = mainCamera.get();
    GameObject* target = cameraTarget_.get();
    if (!cam || !target) return;
    Transform& ct = cam->transform();
    const Vector3 goal = target->transform().position() - ct.forward() * currentDistance;
    // Covers half of the remaining way per call, so a gap of 8 becomes 4, then 2.
    ct.setPosition(ct.position() + (goal - ct.position()) * 0.5f);
}

} // namespace zq::EasyGPUInstancing
