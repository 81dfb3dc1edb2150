// From process start to the first screen: the key set of a fresh store, the first-run road
// through the loading scene into level 1, and the normal road to the menu.
#include <gtest/gtest.h>

#include "engine/prefs/preference_store.h"
#include "game/startup/startapp.h"
#include "tests/support/game_harness.h"

using namespace curbside;
using curbside::test::GameHarness;

namespace {
using Kind = eng::PreferenceStore::Kind;
// Starts the game on a prepared or untouched preference store, runs frames until a named scene
// appears, and compares the stored keys and the road taken. runUntilScene returns the frames it
// needed, at 60 a second, so the expected counts are also timings. The tutorialmode value decides
// the road: "false" leads through Loading to CityGame, "true" to Menu. Preferences set before
// start() act as an earlier player's store, and restart() keeps them.
struct Expected {
    const char* key;
    Kind kind;
    const char* value;
};
// Values are written as the text the store returns for an entry, whatever the kind, so TopSpeed's
// float zero is "0".
const Expected kFreshStore[] = {
    {"tutorialmode", Kind::String, "false"}, {"LevelNumber", Kind::Int, "1"},
    {"TotalCoins", Kind::Int, "500"},        {"TotalAllCoins", Kind::Int, "0"},
    {"TopSpeed", Kind::Float, "0"},          {"Rateme", Kind::String, "false"},
    {"MenuCount", Kind::Int, "0"},           {"AppopenCount", Kind::Int, "1"},
    {"Googlesignin", Kind::String, "false"}, {"FBShare", Kind::String, "false"},
    {"YouTube", Kind::String, "false"},      {"Googlepluse", Kind::String, "false"},
    {"GDown", Kind::String, "false"},        {"DailyBonus", Kind::Int, "1"},
    {"Unlockcar1", Kind::String, "true"},    {"Unlockcar2", Kind::String, "false"},
    {"Unlockcar3", Kind::String, "false"},   {"Unlockcar4", Kind::String, "false"},
    {"Unlockcar5", Kind::String, "false"},   {"Unlockcar6", Kind::String, "false"},
    {"Unlockcar7", Kind::String, "false"},   {"Unlockcar8", Kind::String, "false"},
    {"Unlockcar9", Kind::String, "false"},   {"Unlockcar10", Kind::String, "false"},
    {"Quality", Kind::Int, "2"},             {"Soundon", Kind::String, "true"},
    {"dayover", Kind::Int, "1"},             {"timestart", Kind::Int, "0"},
    {"eventIndex", Kind::Int, "0"},          {"timmerStartIndex", Kind::Int, "0"},
    {"isFirstTime", Kind::Int, "1"},
};
} // namespace

TEST(StartupRoad, FreshInstallTakesTheFirstRunRoadIntoLevelOne) {
    GameHarness game;
    game.start();
    EXPECT_EQ(game.sceneName(), "splash");
    // The splash stays for one second.
    EXPECT_EQ(game.runUntilScene("start"), 60);
    EXPECT_FALSE(startapp::frommenuscene);
    // The start scene lasts a single frame before it hands over.
    EXPECT_EQ(game.runUntilScene("Loading"), 1);
    EXPECT_EQ(startapp::LoadLevel, "CityGame");
    // The level comes 1.5 s after the loading scene started.
    EXPECT_EQ(game.runUntilScene("CityGame"), 90);
    EXPECT_EQ(game.prefs().getInt("LevelNumber"), 1);

    // Exactly the key set of a fresh install.
    auto all = game.prefs().all();
    // The equal size rules out extra keys, and the loop below finds missing or different ones;
    // together they prove the exact set.
    EXPECT_EQ(all.size(), std::size(kFreshStore));
    for (const Expected& e : kFreshStore) {
        auto got = game.prefs().entry(e.key);
        ASSERT_TRUE(got) << e.key;
        // The kind is compared as well, since the number 1 and the text "1" would look alike in
        // the value.
        EXPECT_EQ(got->kind, e.kind) << e.key;
        EXPECT_EQ(got->text, e.value) << e.key;
    }
}

// Rateme, Googlesignin and AppopenCount are written again on the second start; coins, eventIndex
// and the unlocked car survive it.
TEST(StartupRoad, SecondStartKeepsValuesButResetsThePerStartOnes) {
    GameHarness game;
    game.start();
    game.runUntilScene("CityGame");
    // Values a player could have reached; a closed first-run level leaves the tutorial pending.
    game.prefs().setInt("TotalCoins", 0);
    game.prefs().setString("Rateme", "true");
    game.prefs().setString("Googlesignin", "true");
    game.prefs().setInt("AppopenCount", 41);
    game.prefs().setInt("eventIndex", 1);
    game.prefs().setString("Unlockcar4", "true");
    game.restart();
    game.runUntilScene("start");
    // One frame past the start scene, so its work is done and the next scene is already active for
    // the last check.
    game.frames(1);
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), 0);
    EXPECT_EQ(game.prefs().getString("Rateme"), "false");
    EXPECT_EQ(game.prefs().getString("Googlesignin"), "false");
    // The stored 41 comes back as 1, whereas the last test sees 4 counted up to 5.
    EXPECT_EQ(game.prefs().getInt("AppopenCount"), 1);
    EXPECT_EQ(game.prefs().getInt("eventIndex"), 1);
    EXPECT_EQ(game.prefs().getString("Unlockcar4"), "true");
    EXPECT_EQ(game.prefs().getString("tutorialmode"), "false");
    EXPECT_EQ(game.sceneName(), "Loading"); // still the first-run road
}

TEST(StartupRoad, ReturningPlayerGoesToTheMenu) {
    GameHarness game;
    game.prefs().setString("tutorialmode", "true");
    game.prefs().setInt("LevelNumber", 6);
    game.start();
    game.runUntilScene("start");
    EXPECT_FALSE(startapp::frommenuscene);
    EXPECT_EQ(game.runUntilScene("Menu"), 1);
    // The flag was still false in the start scene and is set on the way into the menu.
    EXPECT_TRUE(startapp::frommenuscene);
    const auto& lines = game.rt().console().lines();
    // The saved level number is expected as a console line of its own.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "6"), lines.end());
    EXPECT_EQ(game.prefs().getInt("LevelNumber"), 6);
}

TEST(StartupRoad, IsFirstTimeIsWrittenOnceAndDayoverGroupIsLeftAlone) {
    GameHarness game;
    game.prefs().setInt("timestart", 0);
    // A fresh store gets 1 here, so a 0 that survives proves the group was not filled in again.
    game.prefs().setInt("dayover", 0);
    game.prefs().setInt("AppopenCount", 4);
    game.start();
    game.runUntilScene("Loading");
    EXPECT_EQ(game.prefs().getInt("isFirstTime"), 1);
    EXPECT_EQ(game.prefs().getInt("dayover"), 0);
    // The missing eventIndex is not added either, because timestart and dayover are already
    // stored.
    EXPECT_FALSE(game.prefs().hasKey("eventIndex"));
    EXPECT_EQ(game.prefs().getInt("AppopenCount"), 5);
}
