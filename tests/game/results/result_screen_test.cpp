// The result screen: the breakdown, the award, the stars, the titles and every button road.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/level/crash.h"
#include "game/level/parking.h"
#include "game/menu/menu.h"
#include "game/results/levelcomplete.h"
#include "game/startup/startapp.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {
std::string text(GameHarness& g, const std::string& name) {
    return g.rt().findPath("lvlcomplete/lvlbg/" + name)->getComponent<eng::Label>()->text;
}
std::string sprite(GameHarness& g, const std::string& path) {
    return g.rt().findPath(path)->getComponent<eng::Image>()->sprite;
}
void press(GameHarness& g, const std::string& path) {
    eng::SceneObject* o = g.rt().findPath(path);
    ASSERT_TRUE(o) << path;
    ASSERT_TRUE(o->getComponent<eng::Button>()->press()) << path;
}

/// Parks the car at once in the level just entered and runs until the result screen is up.
void parkAndShowResults(GameHarness& game, float topSpeed) {
    // The order matters: driving can raise TopSpeed, so the wanted value is written only after
    // Parking::parked is set, and before the result screen comes up and reads it. The two frames
    // at the end let the labels fill.
    runUntilDriving(game);
    placeCarInSpot(game);
    ASSERT_GE(game.runUntil([] { return Parking::parked; }, 200), 0);
    game.prefs().setFloat("TopSpeed", topSpeed);
    ASSERT_GE(game.runUntil([&] { return game.rt().findPath("lvlcomplete")->activeSelf(); }, 200), 0);
    game.frames(2);
}
} // namespace

// The rows are a whole number times a rate: speed 57.4 gives 57 * 10 = 570, 45 seconds left give
// 45 * 10 = 450, and 3 hits left give 3 * 50 = 150. Together that is 1170, which brings the 500
// coins to 1670.
TEST(ResultScreen, SuccessBreakdownAwardAndStars) {
    GameHarness game;
    game.prefs().setInt("TotalCoins", 500);
    game.prefs().setInt("TotalAllCoins", 0);
    enterLevel(game, 3, 2, false, 5);
    parkAndShowResults(game, 57.4f);
    EXPECT_EQ(text(game, "HPLabel"), "57");
    EXPECT_EQ(text(game, "HPCoinlabel"), "570");
    EXPECT_EQ(text(game, "TRLabel"), "45");
    EXPECT_EQ(text(game, "TRCoinlabel"), "450");
    EXPECT_EQ(text(game, "SDLabel"), "3");
    EXPECT_EQ(text(game, "SDCoinlabel"), "150");
    EXPECT_EQ(text(game, "TotalCoinlabel"), "1170");
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), 1670);
    // This sum grows by the new balance, not by the award: 0 + 1670 now, and 1670 + 2840 = 4510
    // after the second level.
    EXPECT_EQ(game.prefs().getInt("TotalAllCoins"), 1670);
    EXPECT_EQ(game.rt().findPath("lvlcomplete/LevelLabel")->getComponent<eng::Label>()->text, "3");
    EXPECT_EQ(sprite(game, "lvlcomplete/Welldone"), "title_welldone");
    EXPECT_EQ(sprite(game, "lvlcomplete/Nextlevel"), "btn_nextlevel");
    // After this win the picture is that of the next level, 3 + 1. The time-out test below, on the
    // same level, stays at yourpic3.
    EXPECT_EQ(sprite(game, "lvlcomplete/Shareandearn/Shareyourpic"), "yourpic4");
    // Three stars, popping in first, third, second.
    auto scale = [&](const char* s) { return game.rt().findPath(std::string("lvlcomplete/") + s)->localScale().x; };
    // Two frames were already run by parkAndShowResults, so this makes 45, which is 0.75 s at 60 a
    // second. At that moment the first and third star have begun to grow and the second has not.
    game.frames(43); // 0.75 s after the screen came up
    EXPECT_GT(scale("star1"), 0);
    EXPECT_GT(scale("star3"), 0);
    EXPECT_EQ(scale("star2"), 0);
    game.frames(120);
    for (const char* s : {"star1", "star2", "star3"}) EXPECT_TRUE(game.rt().findPath(std::string("lvlcomplete/") + s)->activeSelf());

    // A second such level adds the new balance to the running sum.
    press(game, "lvlcomplete/Replay");
    game.runUntilScene("CityGame");
    parkAndShowResults(game, 57.4f);
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), 2840);
    EXPECT_EQ(game.prefs().getInt("TotalAllCoins"), 4510);
}

TEST(ResultScreen, TimeOutShowsNoStarsAndPaysSpeedAndHits) {
    GameHarness game;
    game.prefs().setInt("TotalCoins", 100);
    enterLevel(game, 3, 1, false, 5);
    game.prefs().setFloat("TopSpeed", 0);
    ASSERT_GE(game.runUntil([] { return Parking::mee && parking().timeretrylvl; }, 60 * 50), 0);
    game.prefs().setFloat("TopSpeed", 20.5f); // halves round to even: 20
    game.frames(3);
    EXPECT_EQ(text(game, "TRLabel"), "0");
    EXPECT_EQ(text(game, "TRCoinlabel"), "0");
    EXPECT_EQ(text(game, "HPLabel"), "20");
    // 20 * 10 for speed, nothing for time and 3 * 50 for the hits left make 350. Rounding 20.5 up
    // to 21 would show 360.
    EXPECT_EQ(text(game, "TotalCoinlabel"), "350");
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), 450);
    for (const char* s : {"star1", "star2", "star3"}) EXPECT_FALSE(game.rt().findPath(std::string("lvlcomplete/") + s)->activeSelf());
    EXPECT_EQ(sprite(game, "lvlcomplete/Welldone"), "title_timeisup");
    EXPECT_EQ(sprite(game, "lvlcomplete/Nextlevel"), "btn_tryagain");
    EXPECT_EQ(sprite(game, "lvlcomplete/Shareandearn/Shareyourpic"), "yourpic3");
    EXPECT_EQ(game.rt().findPath("lvlcomplete/LevelLabel")->getComponent<eng::Label>()->text, "3");
}

TEST(ResultScreen, CrashShowsZeroTimeAndHitsAndPaysSpeedOnly) {
    GameHarness game;
    game.prefs().setInt("TotalCoins", 0);
    enterLevel(game, 12, 1, false, 12);
    runUntilDriving(game);
    game.frames(120); // the car has settled on the road: no new speed record from here
    game.prefs().setFloat("TopSpeed", 33.6f);
    // The crash is staged by hand: no hits left and the fail flag raised, without driving into
    // anything.
    crash::crashcount = 0;
    crash::LevelFail = true; // as the third hit leaves it
    ASSERT_GE(game.runUntil([&] { return game.rt().findPath("lvlcomplete")->activeSelf(); }, 200), 0);
    game.frames(2);
    EXPECT_EQ(text(game, "TRLabel"), "0");
    EXPECT_EQ(text(game, "SDLabel"), "0");
    EXPECT_EQ(text(game, "SDCoinlabel"), "0");
    // 33.6 rounds to 34, and 34 * 10 is all that is paid. The time row shows 0 although the clock
    // had not run out.
    EXPECT_EQ(text(game, "TotalCoinlabel"), "340");
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), 340);
    EXPECT_EQ(sprite(game, "lvlcomplete/Welldone"), "title_youcrashed");
    EXPECT_EQ(sprite(game, "lvlcomplete/Shareandearn/Shareyourpic"), "yourpic1"); // as authored
}

TEST(ResultScreen, FirstRunWinShowsLevelOneAndNextGoesToTheMenu) {
    GameHarness game;
    enterFirstRun(game);
    parkAndShowResults(game, 10);
    EXPECT_EQ(game.rt().findPath("lvlcomplete/LevelLabel")->getComponent<eng::Label>()->text, "1");
    EXPECT_EQ(game.prefs().getInt("LevelNumber"), 2);
    game.frames(10);
    // Twelve frames after the screen came up (2 in the helper, 10 here) these three still have
    // zero size, while Nextlevel can be pressed.
    for (const char* o : {"Home", "share", "Replay"}) {
        eng::Vec3 s = game.rt().findPath(std::string("lvlcomplete/") + o)->localScale();
        EXPECT_EQ(s.x, 0) << o;
        EXPECT_EQ(s.y, 0) << o;
    }
    EXPECT_EQ(sprite(game, "lvlcomplete/Shareandearn/Shareyourpic"), "yourpic1");
    press(game, "lvlcomplete/Nextlevel");
    EXPECT_EQ(game.runUntilScene("Loading"), 1);
    EXPECT_EQ(startapp::LoadLevel, "Menu");
    EXPECT_TRUE(Levelcomplete::fromgame);
    EXPECT_GT(game.runUntilScene("Menu"), 0);
}

TEST(ResultScreen, ButtonRoadsAfterAWin) {
    struct Road {
        int level;
        const char* button;
        // The scene one frame after the press: CityGame when the level is reloaded directly,
        // Loading when loadLevel is still to follow.
        const char* firstScene;
        const char* loadLevel;
        int currentLevel;
        // LevelNumber in the saved settings. It can be ahead of currentLevel: Replay after winning
        // level 7 plays 7 again while 8 is saved.
        int savedLevel;
        bool stagePopup;
    };
    // Each level is entered as the highest one open, so a win moves the saved level up by one, 7
    // to 8. Level 15 is the last, and there both numbers stay at 15.
    const Road roads[] = {
        {7, "lvlcomplete/Nextlevel", "CityGame", "CityGame", 8, 8, true},
        {15, "lvlcomplete/Nextlevel", "CityGame", "CityGame", 15, 15, true},
        {7, "lvlcomplete/Replay", "Loading", "CityGame", 7, 8, false},
        {7, "lvlcomplete/Home", "Loading", "Menu", 8, 8, false},
        {1, "lvlcomplete/Nextlevel", "Loading", "Menu", 2, 2, false}, // LevelNumber is then 2
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(std::string(r.button) + " after winning level " + std::to_string(r.level));
        // A new game for each road, so the saved level of one does not reach the next.
        GameHarness game;
        enterLevel(game, r.level, 3, false, r.level);
        parkAndShowResults(game, 30);
        game.frames(90);
        press(game, r.button);
        game.frames(1);
        // CityGame was also the scene before the press, so its name alone proves nothing. The
        // result page being off again shows that the scene was really built anew.
        if (std::string(r.firstScene) == "CityGame") { // reloaded directly: a fresh level scene
            EXPECT_FALSE(game.rt().findPath("lvlcomplete")->activeSelf());
        }
        EXPECT_EQ(game.sceneName(), r.firstScene);
        EXPECT_EQ(startapp::LoadLevel, r.loadLevel);
        EXPECT_EQ(Menu::mee->currentlevel, r.currentLevel);
        EXPECT_EQ(game.prefs().getInt("LevelNumber"), r.savedLevel);
        EXPECT_EQ(Menu::mee->Stagepopup, r.stagePopup);
    }
}

TEST(ResultScreen, ButtonRoadsAfterAFailure) {
    // Level 9 lost by a crash, then one button of the result screen.
    auto failThenPress = [](GameHarness& game, const char* button) {
        enterLevel(game, 9, 1, false, 9);
        runUntilDriving(game);
        crash::crashcount = 0;
        crash::LevelFail = true;
        game.runUntil([&] { return game.rt().findPath("lvlcomplete")->activeSelf(); }, 200);
        game.frames(5);
        press(game, button);
        EXPECT_EQ(game.runUntilScene("Loading"), 1);
    };
    {
        GameHarness game;
        failThenPress(game, "lvlcomplete/Nextlevel");
        EXPECT_EQ(startapp::LoadLevel, "Menu");
        // Leaving for the menu after a failure raises fromlvlfail; the pause page's Home button,
        // by contrast, clears it.
        EXPECT_TRUE(Levelcomplete::fromlvlfail);
        EXPECT_EQ(Menu::mee->currentlevel, 9);
    }
    {
        GameHarness game;
        // Cleared so that the Replay road does not start from what the block above left in this
        // static.
        Levelcomplete::fromlvlfail = false;
        failThenPress(game, "lvlcomplete/Replay");
        EXPECT_EQ(startapp::LoadLevel, "CityGame");
        EXPECT_EQ(Menu::mee->currentlevel, 9); // the failed level again
        EXPECT_GT(game.runUntilScene("CityGame"), 0);
    }
}

// Both sums would pass the top of a 32-bit int: the balance by 1170 - 100 = 1070, and the running
// sum because it adds a balance already at the limit. Each must stop at INT32_MAX, while the label
// still shows the full award of 1170.
TEST(ResultScreen, CoinSumsHoldAtTheirLimitInsteadOfWrapping) {
    GameHarness game;
    game.prefs().setInt("TotalCoins", INT32_MAX - 100);
    game.prefs().setInt("TotalAllCoins", INT32_MAX - 5000);
    enterLevel(game, 3, 2, false, 5);
    parkAndShowResults(game, 57.4f);
    EXPECT_EQ(text(game, "TotalCoinlabel"), "1170");
    EXPECT_EQ(game.prefs().getInt("TotalCoins"), INT32_MAX);
    EXPECT_EQ(game.prefs().getInt("TotalAllCoins"), INT32_MAX);
}

TEST(ResultScreen, LevelsBeyondTheLastArePlayedAndShownAsTheLast) {
    GameHarness game;
    enterLevel(game, 9999, 1, false, 9999); // a store edited by hand
    parkAndShowResults(game, 10.0f);
    EXPECT_EQ(game.rt().findPath("lvlcomplete/LevelLabel")->getComponent<eng::Label>()->text, "15");
    // Only what is played and shown is cut to 15. The win neither writes 15 to the store nor
    // counts up to 10000.
    EXPECT_EQ(game.prefs().getInt("LevelNumber"), 9999); // the stored value stays
}
