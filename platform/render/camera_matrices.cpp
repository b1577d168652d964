/*
 * Builds view, projection, oblique and mirror matrices for column vectors, with the translation in
 * column 3. Where a function starts from a default Matrix4x4 it writes just the elements that
 * differ, so it relies on that default being the identity.
 */
#include "platform/render/camera_matrices.h"

#include "platform/engine/transform.h"
#include "platform/render/camera.h"

#include <cmath>
#include <numbers>

namespace zq {

namespace {

float sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

Vector4 times(const Matrix4x4& m, Vector4 v) {
    return {m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z + m.at(0, 3) * v.w,
            m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z + m.at(1, 3) * v.w,
            m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z + m.at(2, 3) * v.w,
            m.at(3, 0) * v.x + m.at(3, 1) * v.y + m.at(3, 2) * v.z + m.at(3, 3) * v.w};
}

float dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

} // namespace

Matrix4x4 CameraMatrices::perspective(float fov, float aspect, float n, float f) {
    Matrix4x4 m;
    // Dividing by 360 rather than 180 halves the angle while turning it into radians: 60 degrees
    // gives 1 / tan(30 degrees), about 1.73.
    const float cot = 1 / std::tan(fov * std::numbers::pi_v<float> / 360);
    m.at(0, 0) = cot / aspect;
    m.at(1, 1) = cot;
    // With n = 1 and f = 3 these are -2 and -3: z = -1 gives -1 over w = 1, and z = -3 gives 3
    // over w = 3, so depth runs from -1 to 1.
    m.at(2, 2) = (f + n) / (n - f);
    m.at(2, 3) = 2 * f * n / (n - f);
    m.at(3, 2) = -1;
    m.at(3, 3) = 0;
    return m;
}

Matrix4x4 CameraMatrices::orthographic(float halfHeight, float aspect, float n, float f) {
    Matrix4x4 m;
    m.at(0, 0) = 1 / (halfHeight * aspect);
    m.at(1, 1) = 1 / halfHeight;
    m.at(2, 2) = -2 / (f - n);
    m.at(2, 3) = -(f + n) / (f - n);
    return m;
}

Matrix4x4 CameraMatrices::projection(const Camera& c) {
    const float aspect = c.pixelHeight() > 0 ? static_cast<float>(c.pixelWidth()) / c.pixelHeight() : 1;
    return c.orthographic ? orthographic(c.orthographicSize, aspect, c.nearClipPlane, c.farClipPlane)
                          : perspective(c.fieldOfView, aspect, c.nearClipPlane, c.farClipPlane);
}

Matrix4x4 CameraMatrices::worldToCamera(const Transform& t) {
    Matrix4x4 flip;
    flip.at(2, 2) = -1;
    // Unit scale keeps the object's own scale out of the view. The flip applies after the inverse,
    // so a point 5 ahead of the camera ends at z = -5.
    return flip * Matrix4x4::trs(t.position(), t.rotation(), Vector3::one()).inverse();
}

Matrix4x4 CameraMatrices::oblique(const Matrix4x4& p, Vector4 plane) {
    // The camera-space point of the far clip face on the side the plane's normal leans to; a zero
    // x or y component picks the middle of that axis.
    const Vector4 q = times(p.inverse(), {sign(plane.x), sign(plane.y), 1, 1});
    // Scaling the plane so that its dot product with q is 2 puts q at depth 2 - 1 = 1, which keeps
    // that point on the far plane.
    const float s = 2 / dot(plane, q);
    const Vector4 c{plane.x * s, plane.y * s, plane.z * s, plane.w * s};
    Matrix4x4 m = p;
    for (int col = 0; col < 4; ++col) {
        const float cv = col == 0 ? c.x : col == 1 ? c.y : col == 2 ? c.z : c.w;
        // Depth becomes the scaled plane minus the w row, so a point on the plane, where the first
        // term is 0, gets z = -w, the near limit.
        m.at(2, col) = cv - p.at(3, col);
    }
    return m;
}

// The normal (x, y, z) must have length 1. The plane (0, 1, 0, -2), which is y = 2, gives -1 and 4
// in the y row, so y = 5 maps to -5 + 4 = -1.
Matrix4x4 CameraMatrices::reflection(Vector4 pl) {
    Matrix4x4 m;
    m.at(0, 0) = 1 - 2 * pl.x * pl.x;
    m.at(0, 1) = -2 * pl.x * pl.y;
    m.at(0, 2) = -2 * pl.x * pl.z;
    m.at(0, 3) = -2 * pl.w * pl.x;
    m.at(1, 0) = -2 * pl.y * pl.x;
    m.at(1, 1) = 1 - 2 * pl.y * pl.y;
    m.at(1, 2) = -2 * pl.y * pl.z;
    m.at(1, 3) = -2 * pl.w * pl.y;
    m.at(2, 0) = -2 * pl.z * pl.x;
    m.at(2, 1) = -2 * pl.z * pl.y;
    m.at(2, 2) = 1 - 2 * pl.z * pl.z;
    m.at(2, 3) = -2 * pl.w * pl.z;
    return m;
}

} // namespace zq
