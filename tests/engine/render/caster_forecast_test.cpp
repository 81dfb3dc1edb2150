// Forecasting where the moving shadow casters will be a frame on, and telling a forecast that
// held from one that did not.
#include "engine/render/caster_forecast.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {
// Poses go into CasterForecast::advance one frame at a time, with endFrame closing each frame, and
// the pose it returns is compared with the one expected for the next frame. Casters are told apart
// by address, so plain local ints serve as their identities. The last test checks forecastHolds by
// itself, on lists of placed boxes.
Mat4 place(Vec3 at, float yawDeg) {
    return Mat4::trs(at, Quat::axisAngle({0, 1, 0}, yawDeg), {1, 1, 1});
}

// The largest distance between the images of three probe points. The origin alone would miss a
// pure turn: a yaw of 4 degrees leaves it in place but moves the point {0, 1, 3} by about 0.21.
float apart(const Mat4& a, const Mat4& b) {
    float worst = 0;
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2, 0, 0}, Vec3{0, 1, 3}})
        worst = std::max(worst, length(a.transformPoint(p) - b.transformPoint(p)));
    return worst;
}
} // namespace

TEST(CasterForecast, CarriesTheLastMotionOnAndLeavesJumpsAlone) {
    struct Case {
        const char* what;
        Mat4 before, now, expected;
    };
    // Driving goes from 0 to 0.2, so 0.4 is expected next. For the two jumps the expected pose
    // equals the current one. The turning case has an empty matrix because its result is worked
    // out in the loop.
    const Case cases[] = {
        {"standing still", place({1, 0, 1}, 30), place({1, 0, 1}, 30), place({1, 0, 1}, 30)},
        {"driving straight", place({0, 0, 0}, 0), place({0, 0, 0.2f}, 0), place({0, 0, 0.4f}, 0)},
        {"turning while driving", place({0, 0, 0}, 10), place({0.1f, 0, 0.2f}, 14), Mat4{}},
        {"a jump of 3 m", place({0, 0, 0}, 0), place({3, 0, 0}, 0), place({3, 0, 0}, 0)},
        {"a turn of 40 degrees", place({0, 0, 0}, 0), place({0, 0, 0}, 40), place({0, 0, 0}, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CasterForecast f;
        int id = 0;
        EXPECT_LT(apart(f.advance(&id, c.before), c.before), 1e-5f) << "first seen: where it is";
        f.endFrame();
        Mat4 next = f.advance(&id, c.now);
        if (std::string(c.what) == "turning while driving") {
            // The same step again: a third of the way round the same arc, turned 4 degrees more.
            Mat4 step = c.now * c.before.inverse();
            // The step takes the earlier pose to the current one, so applying it from the left
            // again repeats the same motion in world space: yaw goes 10, 14, 18.
            EXPECT_LT(apart(next, step * c.now), 1e-4f);
            EXPECT_NEAR(apart(next, c.now), apart(c.now, c.before), 1e-3f)
                << "moves as far as the last frame";
        } else {
            EXPECT_LT(apart(next, c.expected), 1e-4f);
        }
    }
}

TEST(CasterForecast, ForgetsCastersGoneForAFrame) {
    CasterForecast f;
    int id = 0;
    f.advance(&id, place({0, 0, 0}, 0));
    f.endFrame();
    // Were the motion kept over the gap, the forecast below would land at z = 2 instead of 1.
    f.endFrame(); // not seen in this frame
    Mat4 now = place({0, 0, 1}, 0);
    EXPECT_LT(apart(f.advance(&id, now), now), 1e-5f) << "no motion carried over a gap";
}

TEST(CasterForecast, HoldsOnlyForTheSameCastersWithinTheTolerance) {
    int a = 0, b = 0;
    auto at = [](float x) { return Aabb{{x, 0, 0}, {x + 1, 1, 1}}; };
    std::vector<PlacedCaster> forecast = {{&a, at(0)}, {&b, at(5)}};
    struct Case {
        const char* what;
        std::vector<PlacedCaster> now;
        bool holds;
    };
    // With a tolerance of 0.05, shifts of 0.04 pass and one of 0.2 fails. In the last case the
    // count and boxes match, and only the identity of the second caster differs.
    const Case cases[] = {
        {"exactly", {{&a, at(0)}, {&b, at(5)}}, true},
        {"within the tolerance", {{&a, at(0.04f)}, {&b, at(4.96f)}}, true},
        {"one too far", {{&a, at(0)}, {&b, at(5.2f)}}, false},
        {"one more caster", {{&a, at(0)}, {&b, at(5)}, {&a, at(9)}}, false},
        {"one caster gone", {{&a, at(0)}}, false},
        {"another caster in its place", {{&a, at(0)}, {&a, at(5)}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forecastHolds(forecast, c.now, 0.05f), c.holds) << c.what;
}
