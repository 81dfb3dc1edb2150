// Every level starts fair: the car rests on the road (so standing still records no speed),
// and level 1 can be driven straight off the start without touching anything.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"
#include "game/content/cars.h"
#include "game/level/crash.h"
#include "game/level/parking.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {
std::string text(GameHarness& g, const std::string& path) {
    return g.rt().findPath(path)->getComponent<eng::Label>()->text;
}
} // namespace

TEST(LevelStart, ALevelLeftUntouchedUntilTimeOutRecordsNoSpeedAndPaysOnlyTheHits) {
    // Level 7 starts the car 0.8 m up and level 4 0.5 m; dropping from there read as speed.
    for (auto [level, car] : {std::pair{7, 10}, std::pair{4, 5}}) {
        SCOPED_TRACE("level " + std::to_string(level) + ", car " + std::to_string(car));
        GameHarness game;
        game.prefs().setFloat("TopSpeed", 0); // as the menu leaves it
        enterLevel(game, level, car);
        ASSERT_GE(game.runUntil([] { return parking().timeretrylvl; }, 60 * 200), 0);
        game.frames(60 * 4); // the result page counts up
        EXPECT_LT(game.prefs().getFloat("TopSpeed"), 0.05f);
        EXPECT_EQ(text(game, "lvlcomplete/lvlbg/HPLabel"), "0");
        EXPECT_EQ(text(game, "lvlcomplete/lvlbg/HPCoinlabel"), "0");
        EXPECT_EQ(text(game, "lvlcomplete/lvlbg/TRCoinlabel"), "0");
        EXPECT_EQ(text(game, "lvlcomplete/lvlbg/SDCoinlabel"), "150");
        EXPECT_EQ(text(game, "lvlcomplete/lvlbg/TotalCoinlabel"), "150");
    }
}

TEST(LevelStart, LevelOneDrivesStraightOffTheStartForTwoCarLengthsWithoutAHit) {
    for (int car = 1; car <= 10; ++car) {
        SCOPED_TRACE("car " + std::to_string(car));
        GameHarness game;
        enterLevel(game, 1, car);
        runUntilDriving(game);
        eng::Vec3 start = playerCar()->object().position();
        float twoLengths = 2 * content::carSpec(car).bodySize.z;
        playerCar()->setScriptInput(1, 0, true);
        int frames = game.runUntil(
            [&] {
                eng::Vec3 p = playerCar()->object().position();
                return std::hypot(p.x - start.x, p.z - start.z) >= twoLengths;
            },
            60 * 10);
        EXPECT_GE(frames, 0) << "never got two car lengths from the start";
        EXPECT_EQ(crash::crashcount, 3);
    }
}
