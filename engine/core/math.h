// Small value types for space: vectors, quaternions, 4x4 matrices and colours.
// World y is up, units are metres. Euler angles are degrees (x, y, z) applied z first,
// then x, then y (R = Ry * Rx * Rz); yaw 0 faces +z and yaw 90 faces +x.
#pragma once

#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Compares exactly, so values that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Does not test for s = 0, which gives infinities or NaN; normalize() checks the length before
    // it divides.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    // An index other than 0 or 1 reads z, so a wrong index goes unnoticed.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

constexpr Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Swapping the arguments flips the sign: x cross y is +z, y cross x is -z.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 v) { return std::sqrt(dot(v, v)); }
inline Vec3 normalize(Vec3 v) {
    float l = length(v);
    // A vector of almost no length comes back as zero rather than as a unit vector, so callers
    // that need a direction must allow for that.
    return l > 1e-12f ? v / l : Vec3{};
}
// t is not clamped: from 0 to 10, t = 1.5 gives 15.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w without dividing by it.
    constexpr Vec3 xyz() const { return {x, y, z}; }
};

/// An RGBA colour, each channel 0..1.
struct Color {
    // The default is opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

/// Unit quaternion for rotations.
struct Quat {
    // The default is the identity, which turns nothing.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static Quat axisAngle(Vec3 axis, float degrees);
    /// Rotation from Euler degrees, applied z, then x, then y.
    static Quat fromEuler(Vec3 degrees);
    /// Euler degrees (each in [0, 360)) that fromEuler maps back to this rotation.
    Vec3 euler() const;

    // The product turns by o first and then by this one, so the order of the factors matters.
    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Gives the same result as q * v * conjugate with two cross products, provided the quaternion
    // has unit length. For 90 degrees about y and v = (0, 0, 1), t is (1.414, 0, 0), t * w adds
    // (1, 0, 0) and cross(u, t) adds (0, 0, -1), leaving (1, 0, 0).
    Vec3 rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    // For a unit quaternion this is the opposite rotation.
    Quat conjugate() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        // A zero quaternion has no direction to keep and becomes the identity.
        return l > 0 ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
};

/// Column-major 4x4 matrix (m[column][row]), as OpenGL expects.
struct Mat4 {
    // Starts as the identity; the builders rely on this for the cells they leave alone.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 scale(Vec3 s);
    static Mat4 rotation(Quat q);
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    /// Perspective projection; fovY in degrees.
    static Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    // With w = 1 the translation applies. The resulting w is dropped, so a perspective matrix
    // needs the Vec4 product and a divide by w instead.
    Vec3 transformPoint(Vec3 p) const { return (*this * Vec4(p, 1)).xyz(); }
    // With w = 0 the translation has no effect, but scale still does, so a unit direction may come
    // back with another length.
    Vec3 transformDir(Vec3 d) const { return (*this * Vec4(d, 0)).xyz(); }
    Mat4 inverse() const;
    // The 16 floats run column by column, so the translation sits at indexes 12 to 14. The pointer
    // is valid only as long as this matrix.
    const float* data() const { return &m[0][0]; }
};

} // namespace eng
