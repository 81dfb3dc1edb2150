// Level 1 parked by scripted drives through the command line: one with throttle and steering
// values, one with the keyboard alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

#include "tests/support/game_harness.h"

using curbside::test::GameHarness;

namespace {

struct DriveResult {
    nlohmann::json dump;
    std::map<std::string, nlohmann::json> objects;
};

std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(CURBSIDE_TEST_DIR) + "/game/level/fixtures/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Runs the game headless on a fresh store with the play script FIXTURE and dumps the end.
DriveResult runFixture(const std::string& fixture) {
    std::string stem = GameHarness::tempPath("drive");
    std::string prefs = stem + ".sqlite3", dump = stem + ".json", script = stem + ".txt";
    std::ofstream(script) << fixtureText(fixture) << "dump " << dump << "\n";
    std::string cmd = std::string(CURBSIDE_BINARY) + " --headless --prefs " + prefs + " --script " + script +
                      " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    DriveResult r;
    std::ifstream in(dump);
    r.dump = nlohmann::json::parse(in);
    for (auto& o : r.dump["objects"])
        r.objects[o["path"]] = o;
    for (auto* f : {&prefs, &dump, &script})
        std::filesystem::remove(*f);
    return r;
}

void expectParkedInTheBay(DriveResult& r) {
    EXPECT_EQ(r.objects["parkingset/Parkplace"]["sprite"], "greenpark");
    EXPECT_EQ(r.objects["HUD/HitsPanel/HitsLabel"]["text"], "3"); // no cone touched
    EXPECT_EQ(r.dump["prefs"]["tutorialmode"]["value"], "true");
    EXPECT_EQ(r.dump["prefs"]["LevelNumber"]["value"], 2);
    EXPECT_TRUE(r.objects["lvlcomplete"]["active"].get<bool>());
    // The car stands in the bay, facing along it (-x).
    auto p = r.objects["car1"]["position"];
    EXPECT_NEAR(p[0].get<double>(), 976.5, 1.0);
    EXPECT_NEAR(p[2].get<double>(), 494.4, 0.8);
    EXPECT_NEAR(r.objects["car1"]["euler"][1].get<double>(), 270.0, 8.0);
}

} // namespace

TEST(DrivenParking, ThrottleAndSteeringParkTheCarInLevelOne) {
    DriveResult r = runFixture("park_level1.txt");
    expectParkedInTheBay(r);
}

TEST(DrivenParking, KeysAloneParkTheCarToTheCentimetre) {
    ASSERT_EQ(fixtureText("park_level1_keys.txt").find("drive "), std::string::npos);
    DriveResult r = runFixture("park_level1_keys.txt");
    expectParkedInTheBay(r);
    // Walking pace and short taps: on the bay's centre line within 10 cm, straight within 2 degrees.
    EXPECT_NEAR(r.objects["car1"]["position"][2].get<double>(), 494.4, 0.1);
    EXPECT_NEAR(r.objects["car1"]["euler"][1].get<double>(), 270.0, 2.0);
}
