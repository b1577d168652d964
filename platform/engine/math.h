/*
 * Defines the small vector, quaternion, matrix and rectangle types used for poses, with the short
 * operations inline and the longer ones only declared. Z is forward, and cross(right, up) gives
 * forward. Quaternions carry rotations, and Matrix4x4::trs turns them into matrices together with
 * a position and a scale. The types hold plain floats, so copies are independent. Their ==
 * operators compare exactly; math::approx is the tolerant counterpart for floats, Vector3 and
 * Quaternion.
 */
#pragma once
#include <cmath>

namespace zq {

// Small value types for poses. Angles in the public API are degrees; the
// engine's Euler order is Z-X-Y: a rotation applies Z first, then X, then Y.

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const;
    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        // cross(up, forward) is right: (1 * 1 - 0 * 0, 0, 0) = (1, 0, 0). Swapping the arguments
        // flips the sign.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 lerp(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4&) const = default;
};

struct Quaternion {
    // w starts at 1 so that a default quaternion is the identity; four zeros would describe no
    // rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }
    // Degrees, applied Z first, then X, then Y.
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    static Quaternion euler(Vector3 deg) { return euler(deg.x, deg.y, deg.z); }
    static Quaternion angleAxis(float deg, Vector3 axis);
    static Quaternion inverse(Quaternion q);
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float angle(Quaternion a, Quaternion b);
    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
    // Composition: (a * b) applies b first, then a.
    Quaternion operator*(Quaternion o) const;
    // Rotates v. The quaternion must have unit length, because the formula does not divide the
    // length out.
    Vector3 operator*(Vector3 v) const;
    // q and -q are unequal here although they turn a vector the same way; math::approx accepts
    // them as equal.
    constexpr bool operator==(const Quaternion&) const = default;
};

// Column-major 4x4 matrix (m[column][row]) acting on column vectors.
struct Matrix4x4 {
    // Each inner brace is a column, so the translation sits in m[3].
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 trs(Vector3 t, Quaternion r, Vector3 s);
    // Takes the row first, the reverse of the storage order: at(0, 3) is m[3][0], the x of the
    // translation.
    float at(int row, int col) const { return m[col][row]; }
    float& at(int row, int col) { return m[col][row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Adds the translation, and divides by w where needed. multiplyVector leaves the translation
    // out, so it suits directions.
    Vector3 multiplyPoint(Vector3 p) const;
    Vector3 multiplyVector(Vector3 v) const;
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    Vector3 translation() const { return {m[3][0], m[3][1], m[3][2]}; }
};

// There is no constructor, so Rect{x, y, w, h} fills the fields in the order declared, and
// reordering them would change what such code means.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
};

namespace math {
constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;
// The tolerance is absolute, so the default is strict for large values and loose for tiny ones.
inline bool approx(float a, float b, float eps = 1e-4f) { return std::fabs(a - b) <= eps; }
inline bool approx(Vector3 a, Vector3 b, float eps = 1e-4f) {
    return approx(a.x, b.x, eps) && approx(a.y, b.y, eps) && approx(a.z, b.z, eps);
}
// Same rotation (q and -q are the same rotation).
inline bool approx(Quaternion a, Quaternion b, float eps = 1e-4f) {
    // Both must be unit quaternions. The dot is then the cosine of half the angle between them, so
    // the default eps accepts rotations up to about 1.6 degrees apart.
    return std::fabs(Quaternion::dot(a, b)) >= 1.0f - eps;
}
} // namespace math

} // namespace zq
