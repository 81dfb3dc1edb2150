/*
 * Works from cross products of a matrix's first three columns, with no division.
 */
#include "engine/render/normal_matrix.h"

namespace eng {

namespace {
Vec3 column(const Mat4& m, int c) { return {m.m[c][0], m.m[c][1], m.m[c][2]}; }
} // namespace

void normalMatrix3(const Mat4& m, float out[9]) {
    Vec3 a = column(m, 0), b = column(m, 1), c = column(m, 2);
    // For scale (-1, 1, 1), cross(b, c) is (1, 0, 0); the sign makes it (-1, 0, 0), matching the
    // inverse transpose.
    float sign = dot(cross(a, b), c) < 0 ? -1.0f : 1.0f;
    Vec3 cols[3] = {cross(b, c) * sign, cross(c, a) * sign, cross(a, b) * sign};
    for (int i = 0; i < 3; ++i) {
        out[i * 3 + 0] = cols[i].x;
        out[i * 3 + 1] = cols[i].y;
        out[i * 3 + 2] = cols[i].z;
    }
}

bool mirrors(const Mat4& m) { return dot(cross(column(m, 0), column(m, 1)), column(m, 2)) < 0; }

} // namespace eng
