// The car stays in the world: driven flat out into the street ends it stops at the road
// blocks (it neither climbs them nor passes through them between two physics steps), and a car
// that still ends up outside or below the road is put back at its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/vehicle/car_controller.h"
#include "game/content/city_layout.h"
#include "game/content/level_table.h"
#include "game/level/crash.h"
#include "game/level/keep_in_city.h"
#include "game/level/parking.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;
namespace content = curbside::content;

namespace {

/// One street end: the street and which end of it (+1 the far end in x or z, -1 the near one).
struct StreetEnd {
    content::Street street;
    int end;
    std::string name() const {
        return std::string(street.eastWest ? "z " : "x ") + std::to_string(int(street.center)) +
               (end > 0 ? " +" : " -");
    }
};

std::vector<StreetEnd> allStreetEnds() {
    std::vector<StreetEnd> out;
    for (auto& s : content::streets())
        for (int end : {1, -1})
            out.push_back({s, end});
    return out;
}

/// The worst the car did on a run: how far past the city's edge it got and how low it fell.
struct Excursion {
    float beyondEdge = -1e9f;
    float lowestY = 1e9f;
    float topSpeed = 0;
    void see(eng::Vec3 p) {
        content::Rect b = content::cityBounds();
        beyondEdge = std::max({beyondEdge, b.x0 - p.x, p.x - b.x1, b.z0 - p.z, p.z - b.z1});
        lowestY = std::min(lowestY, p.y);
        topSpeed = std::max(topSpeed, playerCar()->speed() / 3);
    }
    bool stayedIn() const { return beyondEdge < 1.0f && lowestY > content::kRoadY; }
};

/// A level scene for CAR whose props are cleared away (the runs are about the streets) and
/// whose safety net is off, so that only the walls and the car's own collision keep it in.
void enterForRuns(GameHarness& game, int level, int car) {
    enterLevel(game, level, car);
    runUntilDriving(game);
    for (int n = 1; n <= 15; ++n)
        game.rt().findPath("level" + std::to_string(n) + "props")->setActive(false);
    playerCar()->getComponent<KeepInCity>()->setEnabled(false);
}

/// Full throttle down the whole street, from its other end into END, for nine seconds.
Excursion runInto(GameHarness& game, const StreetEnd& e) {
    crash::crashcount = 3; // every run may cost a hit at the road block; keep the level going
    parking().Countdowntime = 999;
    content::Rect b = content::cityBounds();
    const content::Street& s = e.street;
    float from = s.eastWest ? (e.end > 0 ? b.x0 + 3 : b.x1 - 3) : (e.end > 0 ? b.z0 + 3 : b.z1 - 3);
    float lane = s.center - 3.0f * e.end; // the right-hand lane
    float yaw = s.eastWest ? (e.end > 0 ? 90.0f : 270.0f) : (e.end > 0 ? 0.0f : 180.0f);
    if (s.eastWest)
        placeCar(game, from, lane, yaw);
    else
        placeCar(game, s.center + 3.0f * e.end, from, yaw);
    Excursion x;
    playerCar()->setScriptInput(1, 0, true);
    for (int f = 0; f < 60 * 9; ++f) {
        game.frames(1);
        x.see(playerCar()->object().position());
    }
    releaseControls();
    return x;
}

} // namespace

TEST(WorldEdge, TheCarsThatUsedToEscapeStopAtTheStreetEndsFlatOut) {
    // Cars 2 to 5 rode over the road blocks at full speed, and the fastest ones went through.
    for (int car : {2, 3, 4, 5, 7, 10}) {
        GameHarness game;
        enterForRuns(game, 1, car);
        for (const StreetEnd& e :
             {StreetEnd{content::streets()[0], 1}, StreetEnd{content::streets()[4], -1}}) {
            Excursion x = runInto(game, e);
            EXPECT_TRUE(x.stayedIn())
                << "car " << car << " into " << e.name() << ": " << x.beyondEdge
                << " m past the edge, lowest " << x.lowestY << ", top " << x.topSpeed << " m/s";
            EXPECT_GT(x.topSpeed, 20.0f) << "car " << car << " never got up to speed";
        }
    }
}

TEST(WorldEdge, ACarOutsideTheCityOrBelowTheRoadIsPutBackAtItsStart) {
    GameHarness game;
    enterLevel(game, 11, 4);
    runUntilDriving(game);
    game.frames(30);
    eng::SceneObject& car = playerCar()->object();
    eng::Vec3 start = car.position();
    float startYaw = car.euler().y;
    for (eng::Vec3 lost : {eng::Vec3{1000, -6, 520}, eng::Vec3{1060, 1, 520}, eng::Vec3{980, 1, 450}}) {
        car.teleport(lost, eng::Quat::fromEuler({0, 40, 0}));
        game.frames(1);
        game.frames(1);
        EXPECT_NEAR(car.position().x, start.x, 0.01f);
        EXPECT_NEAR(car.position().z, start.z, 0.01f);
        EXPECT_NEAR(car.position().y, start.y, 0.05f);
        EXPECT_NEAR(std::fmod(car.euler().y + 360, 360.0f), std::fmod(startYaw + 360, 360.0f), 0.5f);
    }
    EXPECT_EQ(crash::crashcount, 3); // being put back is not a hit
}

// The whole campaign: every car flat out into every street end of both districts, and round
// the city's outer ring. It takes a few minutes, so CI leaves it out; run it with
//   build/curbside_tests --gtest_also_run_disabled_tests --gtest_filter='WorldEdge.DISABLED_*'
TEST(WorldEdge, DISABLED_EveryCarIntoEveryStreetEndAndRoundTheCity) {
    int runs = 0, escapes = 0;
    for (int level : {1, 11})
        for (int car = 1; car <= 10; ++car) {
            GameHarness game;
            enterForRuns(game, level, car);
            for (const StreetEnd& e : allStreetEnds()) {
                Excursion x = runInto(game, e);
                ++runs;
                if (!x.stayedIn()) ++escapes;
                EXPECT_TRUE(x.stayedIn()) << "level " << level << " car " << car << " into " << e.name()
                                          << ": " << x.beyondEdge << " m past the edge, lowest " << x.lowestY;
            }
            // Round the outer ring: flat out along the streets, braking for the corners, backing
            // out of whatever a bad corner ends in.
            const eng::Vec2 ring[4] = {{940, 494}, {1022, 494}, {1022, 572}, {940, 572}};
            placeCar(game, 950, 494 - 3, 90);
            crash::crashcount = 3;
            Excursion x;
            double ringStart = game.rt().time().timeSinceSceneLoad();
            int corners = 0;
            int stuck = 0, backing = 0;
            for (int next = 1; corners < 4 * 2;) {
                eng::Vec3 p = playerCar()->object().position();
                eng::Vec2 goal = ring[next];
                float want = std::atan2(goal.x - p.x, goal.y - p.z) * eng::kRadToDeg;
                float off = std::remainder(want - playerCar()->object().euler().y, 360.0f);
                float dist = std::hypot(goal.x - p.x, goal.y - p.z);
                float speed = playerCar()->speed() / 3;
                float steer = std::clamp(off / 30, -1.0f, 1.0f);
                float throttle = dist < 30 && speed > 7 ? -1.0f : 1.0f;
                stuck = speed < 0.5f ? stuck + 1 : 0;
                if (stuck > 60) backing = 90, stuck = 0; // wedged against something: back out
                if (backing > 0) --backing, throttle = -1, steer = -steer;
                playerCar()->setScriptInput(throttle, steer, true);
                game.frames(1);
                crash::crashcount = 3;
                x.see(playerCar()->object().position());
                if (dist < 8) next = (next + 1) % 4, ++corners;
                if (game.rt().time().timeSinceSceneLoad() - ringStart > 120) break;
            }
            releaseControls();
            ++runs;
            if (!x.stayedIn()) ++escapes;
            EXPECT_TRUE(x.stayedIn()) << "level " << level << " car " << car << " round the city";
            EXPECT_EQ(corners, 8) << "level " << level << " car " << car << " did not get round twice";
            std::printf("[ campaign ] level %d car %d: %d ring corners in %.0f s, top speed %.1f m/s\n",
                        level, car, corners, game.rt().time().timeSinceSceneLoad() - ringStart, x.topSpeed);
        }
    std::printf("[ campaign ] %d runs, %d left the world\n", runs, escapes);
}
