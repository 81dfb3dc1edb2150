// The level's top-speed record: the game reads each new record at once, and the saved game's
// file holds it once the car stops speeding up, and when the game ends in the middle of a
// run-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/prefs/preference_store.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/car_change.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {
/// "TopSpeed" as the file holds it, read by a second connection as the prefs command would.
float topSpeedInFile(const std::string& path) {
    eng::PreferenceStore file(path);
    return file.getFloat("TopSpeed");
}
float record() {
    return playerCar()->object().getComponent<TopSpeedRecord>()->savespeed;
}
} // namespace

TEST(TopSpeedRecord, EachRecordIsReadAtOnceAndReachesTheFileWhenTheRunUpEndsOrTheGameCloses) {
    std::string dir = GameHarness::tempPath("topspeed");
    std::filesystem::create_directories(dir);
    std::string path = dir + "/prefs.sqlite3";
    {
        auto game = std::make_unique<GameHarness>(path);
        game->prefs().setFloat("TopSpeed", 0); // as the menu leaves it
        enterLevel(*game, 1);
        runUntilDriving(*game);
        for (int i = 0; i < 6; ++i) {
            driveAtSpeed(*game, 12, 10);
            EXPECT_EQ(game->prefs().getFloat("TopSpeed"), record()) << "after " << (i + 1) * 10 << " frames";
        }
        ASSERT_GT(record(), 5.0f);
        releaseControls();
        game->frames(30); // the car rolls to a stop
        float first = record();
        EXPECT_EQ(game->prefs().getFloat("TopSpeed"), first);
        EXPECT_EQ(topSpeedInFile(path), first);

        // A faster run-up, and the game closes while the car is still gaining speed.
        driveAtSpeed(*game, 30, 89);
        float before = record();
        driveAtSpeed(*game, 30, 1);
        float last = record();
        ASSERT_GT(last, before) << "the last frame set a new record";
        ASSERT_GT(before, first);
        game.reset();
        EXPECT_EQ(topSpeedInFile(path), last);
    }
    std::filesystem::remove_all(dir);
}
