/*
 * Converts between Euler degrees, quaternions and matrices, and builds, multiplies and inverts 4x4
 * matrices. Matrices multiply column vectors, so in a product the right-hand factor acts first.
 * fromEuler(), rotation() and euler() depend on the same axis order and signs, so a change to one
 * must be carried into the others. A new Mat4 is the identity, and the builders write only the
 * cells that differ from it.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace eng {

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    Vec3 a = normalize(axis);
    // A quaternion holds half the angle: 90 degrees about y gives h = 45 degrees and the result
    // (0, 0.707, 0, 0.707).
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::fromEuler(Vec3 d) {
    // The rightmost factor turns first, which gives the z, x, y order. Normalizing removes the
    // rounding error gathered over the products.
    return (axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z)).normalized();
}

static float wrapDegrees(float a) {
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line makes it 270.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Rounding noise just below zero would otherwise show as almost a full turn: -0.0001 becomes
    // 359.9999 and then 0.
    if (a >= 359.9995f) a = 0.0f;
    return a;
}

Vec3 Quat::euler() const {
    // R = Ry * Rx * Rz. Row 1, column 2 of R is -sin(x).
    Mat4 r = Mat4::rotation(*this);
    // Takes row then column as in written maths, and swaps them for the column-first storage.
    auto e = [&](int row, int col) { return r.m[col][row]; };
    // Rounding can push the value slightly past 1, where asin would return NaN.
    float sx = std::clamp(-e(1, 2), -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    // Both arguments of each atan2 below carry a factor cos(x), which fades to nothing as x nears
    // 90 degrees. The limit is reached at about 89.74 degrees.
    if (std::fabs(sx) < 0.99999f) {
        ay = std::atan2(e(0, 2), e(2, 2));
        az = std::atan2(e(1, 0), e(1, 1));
    } else {
        // Gimbal lock: fold z into y.
        ay = std::atan2(-e(2, 0), e(0, 0));
        // At this pitch y and z turn about the same line, so only their combination can be
        // recovered and y takes all of it.
        az = 0;
    }
    return {wrapDegrees(ax * kRadToDeg), wrapDegrees(ay * kRadToDeg), wrapDegrees(az * kRadToDeg)};
}

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::scale(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// Needs a unit quaternion, since the diagonal terms rely on the squares adding up to 1. For 90
// degrees about y, yy and wy are 0.5, so column 0 becomes (0, 0, -1) and column 2 becomes (1, 0,
// 0): +z turns to +x.
Mat4 Mat4::rotation(Quat q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0][0] = 1 - 2 * (yy + zz);
    r.m[0][1] = 2 * (xy + wz);
    r.m[0][2] = 2 * (xz - wy);
    r.m[1][0] = 2 * (xy - wz);
    r.m[1][1] = 1 - 2 * (xx + zz);
    r.m[1][2] = 2 * (yz + wx);
    r.m[2][0] = 2 * (xz + wy);
    r.m[2][1] = 2 * (yz - wx);
    r.m[2][2] = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = rotation(q);
    // Scaling column c by s[c] equals rotation * scale, so a point is scaled along its own axes,
    // then turned, then moved.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.m[c][row] *= s[c];
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

// The view looks down -z, and depth n maps to -1 and f to +1 after the divide by w. With n = 1 and
// f = 3 the two depth terms are -2 and -3: z = -3 gives 6 - 3 = 3, over w = 3, which is 1.
Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    r.m[2][2] = (f + n) / (n - f);
    // Puts -z into w, so the later divide shrinks things with distance.
    r.m[2][3] = -1;
    r.m[3][2] = 2 * f * n / (n - f);
    // Clears the 1 left by the identity, or w would be off by one.
    r.m[3][3] = 0;
    return r;
}

// Maps the box to -1..1 on each axis, with z = -n going to -1. The two bounds of each pair must
// differ, or the divisions have a zero divisor.
Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0][0] = 2 / (rt - l);
    r.m[1][1] = 2 / (t - b);
    r.m[2][2] = -2 / (f - n);
    r.m[3][0] = -(rt + l) / (rt - l);
    r.m[3][1] = -(t + b) / (t - b);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Row of this matrix times column c of o.
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

// Computes the adjugate and divides it by the determinant. It treats the matrix as 16 floats in
// storage order for both input and output, so no transpose is needed.
Mat4 Mat4::inverse() const {
    const float* a = data();
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors already in inv, so it must follow them.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix that is nearly singular yields the identity, with no other sign to the caller. The
    // limit is absolute: a uniform scale of 1e-7 has determinant 1e-21 and falls under it.
    if (std::fabs(det) < 1e-20f) return r;
    float id = 1.0f / det;
    float* out = &r.m[0][0];
    for (int i = 0; i < 16; ++i) out[i] = inv[i] * id;
    return r;
}

} // namespace eng
