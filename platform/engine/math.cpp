/*
 * Implements the longer vector, quaternion and matrix operations. Rotations start in angleAxis and
 * are combined by the quaternion product; euler builds on both, and eulerAngles reads the angles
 * back. trs turns a position, rotation and scale into a matrix that multiplyPoint and
 * multiplyVector apply. Input without a usable answer gets a fixed one: a zero vector stays zero,
 * a zero quaternion becomes the identity, and a singular matrix inverts to zeros.
 */
#include "platform/engine/math.h"
#include "platform/engine/look_rotation.h"
#include "platform/engine/quaternion_lerp.h"

#include <algorithm>

namespace zq {

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > 1e-12f ? *this / m : Vector3{};
}

Vector3 Vector3::lerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

Quaternion Quaternion::angleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    // Quaternions hold the half angle: 180 degrees about Y gives a sine of 1 and a cosine of 0, so
    // (0, 1, 0, 0) up to rounding.
    float h = deg * math::kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    // Z first, then X, then Y: q = qy * qx * qz.
    return angleAxis(yDeg, Vector3::up()) * angleAxis(xDeg, Vector3::right()) *
           angleAxis(zDeg, Vector3::forward());
}

Quaternion lerpUnclamped(Quaternion a, Quaternion b, float t) {
    // A negative dot means that -b, which is the same rotation as b, lies nearer to a. Flipping
    // the sign makes the blend take the shorter way round.
    if (Quaternion::dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion lookRotation(Vector3 forward, Vector3 up) {
    const float len = forward.magnitude();
    if (len <= 1e-6f) return Quaternion::identity();
    const Vector3 f = forward * (1.0f / len);
    Vector3 r = Vector3::cross(up, f);
    // An up parallel to forward leaves no side axis, so the world Z axis stands in for it. For
    // forward (0, 1, 0) that gives r = (-1, 0, 0).
    if (r.magnitude() <= 1e-6f) r = Vector3::cross(Vector3::forward(), f);
    r = r.normalized();
    const Vector3 u = Vector3::cross(f, r);
    // The basis (r, u, f) as the columns of a rotation matrix, read as a quaternion.
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    // The branches differ in which component they take from the square root. Choosing a large one
    // keeps the divisions by s well away from zero.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        // Looking along (0, 0, -1) with up (0, 1, 0) lands here: r = (-1, 0, 0), u = (0, 1, 0), s
        // = 4 and q = (0, 1, 0, 0), a half turn about Y.
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::inverse(Quaternion q) {
    // Dividing by the squared length makes the result right for quaternions that are not of unit
    // length too: (0, 0, 0, 2) gives w = 0.5.
    float n = dot(q, q);
    if (n <= 0) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as one rotation, so the result stays within 0 to 180. The
    // cap at 1 stops rounding from giving acos an argument for which it returns NaN.
    float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
    return 2.0f * std::acos(d) * math::kRad2Deg;
}

Quaternion Quaternion::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * w + Vector3::cross(u, t);
}

namespace {
float wrapDegrees(float d) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below. The snap to 0 has to come
    // last, because a tiny negative angle plus 360 can round to 360 itself.
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0; // keeps 359.99997 from rounding noise at 0
    return d;
}
} // namespace

Vector3 Quaternion::eulerAngles() const {
    // R = Ry * Rx * Rz; read the angles back from its entries.
    Quaternion q = normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float r00 = 1 - 2 * (yy + zz), r02 = 2 * (xz + wy);
    float r10 = 2 * (xy + wz), r11 = 1 - 2 * (xx + zz), r12 = 2 * (yz - wx);
    float r20 = 2 * (xz - wy), r22 = 1 - 2 * (xx + yy);
    // In this rotation order r12 equals -sin(X). Rounding can push it slightly past 1, where asin
    // gives NaN.
    float sx = std::clamp(-r12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    // Both arguments of each atan2 here carry the factor cos(X), which cancels as long as it is
    // clearly above zero. The limit is reached at about 89.7 degrees.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: Z folds into Y.
        ey = std::atan2(-r20, r00);
        // At X = 90 the matrix depends on Y - Z alone, so euler(90, 30, 10) reads back as about
        // (90, 20, 0).
        ez = 0;
    }
    return {wrapDegrees(ex * math::kRad2Deg), wrapDegrees(ey * math::kRad2Deg),
            wrapDegrees(ez * math::kRad2Deg)};
}

Matrix4x4 Matrix4x4::trs(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out;
    // Each column is where a scaled axis lands after rotation, so a point is scaled, then rotated,
    // then moved. Without rotation, a scale of 2 and t = (1, 0, 0) take (1, 1, 1) to (3, 2, 2).
    Vector3 cx = r * Vector3{s.x, 0, 0}, cy = r * Vector3{0, s.y, 0}, cz = r * Vector3{0, 0, s.z};
    out.m[0][0] = cx.x, out.m[0][1] = cx.y, out.m[0][2] = cx.z, out.m[0][3] = 0;
    out.m[1][0] = cy.x, out.m[1][1] = cy.y, out.m[1][2] = cy.z, out.m[1][3] = 0;
    out.m[2][0] = cz.x, out.m[2][1] = cz.y, out.m[2][2] = cz.z, out.m[2][3] = 0;
    out.m[3][0] = t.x, out.m[3][1] = t.y, out.m[3][2] = t.z, out.m[3][3] = 1;
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // A matrix from trs gives w = 1 and skips the division. A w of 0 cannot be divided by, so the
    // plain sums are returned.
    if (w != 1.0f && w != 0.0f) return {x / w, y / w, z / w};
    return {x, y, z};
}

Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) r.m[a][b] = m[b][a];
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Gauss-Jordan with partial pivoting; a singular matrix gives all zeros.
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = at(r, c);
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    for (int c = 0; c < 4; ++c) {
        int piv = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
        // A trs with a scale of 0 on one axis ends here, since it has a column of zeros.
        if (std::fabs(a[piv][c]) < 1e-12f) {
            Matrix4x4 zero;
            for (auto& col : zero.m)
                for (float& v : col) v = 0;
            return zero;
        }
        if (piv != c)
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[piv][k]);
        // Copied first, because the loop turns a[c][c] into 1 on its way along the row. f below is
        // copied for the same reason.
        float d = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            float f = a[r][c];
            if (f == 0) continue;
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.at(r, c) = a[r][c + 4];
    return out;
}

} // namespace zq
