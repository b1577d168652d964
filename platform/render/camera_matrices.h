#pragma once
#include "platform/engine/math.h"

namespace zq {

class Camera;
class Transform;

// A camera's matrices as the engine makes them: the view looks down -z of
// camera space, the projection maps the view into clip space with depth
// from -1 (near) to 1 (far).
struct CameraMatrices {
    static Matrix4x4 perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);
    // The camera's projection for its pixel size.
    static Matrix4x4 projection(const Camera& camera);
    // World to camera space for a camera placed at the transform.
    static Matrix4x4 worldToCamera(const Transform& transform);
    // The projection whose near plane is the camera-space plane (x, y, z, w)
    // (a plane facing away from the camera), the far plane following.
    static Matrix4x4 oblique(const Matrix4x4& projection, Vector4 clipPlane);
    // The mirror image through the plane (x, y, z) . p + w = 0.
    static Matrix4x4 reflection(Vector4 plane);
};

} // namespace zq
