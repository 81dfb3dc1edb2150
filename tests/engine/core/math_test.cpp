/*
 * Checks the Euler angle conventions, the conversion between angles and quaternions, and the
 * matrix inverse. Rotations are compared by what they do to a vector, not by their components,
 * because q and -q are the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/core/math.h"

using namespace eng;

namespace {
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Euler, YawConventionsFaceTheRightWay) {
    expectNear(Quat::fromEuler({0, 0, 0}).rotate({0, 0, 1}), {0, 0, 1});
    expectNear(Quat::fromEuler({0, 90, 0}).rotate({0, 0, 1}), {1, 0, 0});
    expectNear(Quat::fromEuler({0, 270, 0}).rotate({0, 0, 1}), {-1, 0, 0});
    // A ground marking modelled face-up along +z lies face up after (-90, yaw, 0).
    expectNear(Quat::fromEuler({-90, 37, 0}).rotate({0, 0, 1}), {0, 1, 0});
}

TEST(Euler, OrderIsZThenXThenY) {
    Vec3 e{30, 60, 45};
    // The rightmost factor acts on the vector first: 45 about z, then 30 about x, then 60 about y.
    Quat composed = Quat::axisAngle({0, 1, 0}, 60) * Quat::axisAngle({1, 0, 0}, 30) * Quat::axisAngle({0, 0, 1}, 45);
    Vec3 v{0.3f, -0.2f, 0.9f};
    expectNear(Quat::fromEuler(e).rotate(v), composed.rotate(v));
}

TEST(Euler, RoundTripsThroughQuaternion) {
    const Vec3 cases[] = {{0, 0, 0}, {-90, 90, 0}, {10, 200, 30}, {270, 153.6f, 0}, {0, 0, 359}, {45, 0, 90}};
    for (Vec3 e : cases) {
        Quat q = Quat::fromEuler(e);
        Quat back = Quat::fromEuler(q.euler());
        Vec3 v{0.5f, 0.25f, -1};
        expectNear(q.rotate(v), back.rotate(v));
        // Angles come back within [0, 360), so a pitch given as -90 has to return near 270.
        Vec3 got = q.euler();
        EXPECT_GE(got.x, 0);
        EXPECT_LT(got.x, 360);
        EXPECT_GE(got.y, 0);
        EXPECT_LT(got.y, 360);
    }
}

TEST(Mat4, InverseUndoesTrs) {
    // The uneven scale catches an inverse that undoes scale and rotation in the wrong order.
    Mat4 m = Mat4::trs({3, -2, 7}, Quat::fromEuler({10, 20, 30}), {2, 2, 0.5f});
    expectNear(m.inverse().transformPoint(m.transformPoint({1, 2, 3})), {1, 2, 3});
}
