#include "engine/render/occlusion_buffer.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// An eye at the origin looking down -z (GL's own eye space), 320 x 180 pixels.
Mat4 viewProj() {
    return Mat4::perspective(60, 320.0f / 180.0f, 0.3f, 500.0f);
}

Aabb boxAt(Vec3 centre, Vec3 half) {
    return {centre - half, centre + half};
}

/// A wall 20 m wide and 10 m high, 10 m in front of the eye, drawn as an occluder.
OcclusionBuffer withWall(float distance = 10) {
    OcclusionBuffer occ;
    occ.begin(viewProj(), 320, 180);
    occ.addBox(Mat4::trs({0, 0, -distance}, Quat{}, {20, 10, 0.5f}), {-0.5f, -0.5f, -0.5f},
               {0.5f, 0.5f, 0.5f});
    return occ;
}

TEST(OcclusionBuffer, HidesOnlyWhatLiesWhollyBehindAWall) {
    OcclusionBuffer occ = withWall();
    EXPECT_GT(occ.coveredCells(), 100);
    struct Case {
        const char* what;
        Aabb box;
        bool hidden;
    };
    for (const Case& c : {
             Case{"a car behind the wall", boxAt({0, 0, -30}, {2, 1, 1}), true},
             Case{"a house behind it, as tall as its top", boxAt({2, 0, -40}, {3, 4.9f, 3}), true},
             Case{"a tower behind it, taller than its top", boxAt({0, 0, -30}, {2, 30, 2}), false},
             Case{"a car in front of it", boxAt({0, 0, -5}, {1, 0.5f, 1}), false},
             Case{"a box through the wall", boxAt({0, 0, -10}, {1, 1, 3}), false},
             Case{"a box beside the wall's end, seen past it", boxAt({30, 0, -30}, {2, 1, 2}), false},
             Case{"a box reaching behind the eye", boxAt({0, 0, 0}, {1, 1, 40}), false},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(occ.hidden(c.box), c.hidden);
    }
}

TEST(OcclusionBuffer, OccludersThatReachBehindTheEyeOrMissTheScreenHideNothing) {
    OcclusionBuffer occ;
    occ.begin(viewProj(), 320, 180);
    // A wall that runs past the eye: its far end is in view, its near end behind the eye.
    occ.addBox(Mat4::trs({5, 0, -10}, Quat{}, {0.5f, 10, 40}), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(occ.coveredCells(), 0);
    EXPECT_FALSE(occ.hidden(boxAt({20, 0, -15}, {1, 1, 1})));
    // Nothing drawn hides nothing.
    OcclusionBuffer empty;
    empty.begin(viewProj(), 320, 180);
    EXPECT_FALSE(empty.hidden(boxAt({0, 0, -30}, {1, 1, 1})));
}

TEST(OcclusionBuffer, ACellCountsOnlyWhereOneFaceCoversAllOfIt) {
    // A wall thinner than a cell on the screen covers no cell, so it hides nothing, not even
    // a box exactly behind it.
    OcclusionBuffer occ;
    occ.begin(viewProj(), 320, 180, 8);
    occ.addBox(Mat4::trs({0, 0, -50}, Quat{}, {0.3f, 20, 0.3f}), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(occ.coveredCells(), 0);
    EXPECT_FALSE(occ.hidden(boxAt({0, 0, -80}, {0.05f, 1, 0.05f})));
}

} // namespace
} // namespace eng
