// Level 1 parked by a scripted drive with real throttle and steering, through the command line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "tests/support/game_harness.h"

using curbside::test::GameHarness;

TEST(DrivenParking, ThrottleAndSteeringParkTheCarInLevelOne) {
    std::string prefs = GameHarness::tempPath("drive") + ".sqlite3";
    std::string dump = GameHarness::tempPath("drive") + ".json";
    std::string script = GameHarness::tempPath("drive") + ".txt";
    {
        std::ifstream in(std::string(CURBSIDE_TEST_DIR) + "/game/level/fixtures/park_level1.txt");
        std::ofstream out(script);
        out << in.rdbuf() << "dump " << dump << "\n";
    }
    std::string cmd = std::string(CURBSIDE_BINARY) + " --headless --prefs " + prefs + " --script " + script + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::ifstream in(dump);
    auto d = nlohmann::json::parse(in);
    std::map<std::string, nlohmann::json> objects;
    for (auto& o : d["objects"]) objects[o["path"]] = o;
    EXPECT_EQ(objects["parkingset/Parkplace"]["sprite"], "greenpark");
    EXPECT_EQ(objects["HUD/HitsPanel/HitsLabel"]["text"], "3"); // no cone touched
    EXPECT_EQ(d["prefs"]["tutorialmode"]["value"], "true");
    EXPECT_EQ(d["prefs"]["LevelNumber"]["value"], 2);
    EXPECT_TRUE(objects["lvlcomplete"]["active"].get<bool>());
    // The car stands in the bay, facing along it (-x).
    auto p = objects["car1"]["position"];
    EXPECT_NEAR(p[0].get<double>(), 976.5, 1.0);
    EXPECT_NEAR(p[2].get<double>(), 494.4, 0.8);
    EXPECT_NEAR(objects["car1"]["euler"][1].get<double>(), 270.0, 8.0);
    for (auto* f : {&prefs, &dump, &script}) std::filesystem::remove(*f);
}
