// The pause page and the stage page of the level scene.
#include <gtest/gtest.h>

#include "engine/audio/listener.h"
#include "engine/core/runtime.h"
#include "engine/render/quality.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/parking.h"
#include "game/menu/menu.h"
#include "game/results/levelcomplete.h"
#include "game/startup/startapp.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {
// Calls the button directly instead of tapping the screen, so it also reaches a button that
// another page covers. press() has to report true even for a dimmed button: the tests below expect
// such a press to be accepted and then to change nothing. A failed ASSERT leaves only this helper,
// and the calling test runs on.
void press(GameHarness& g, const std::string& path) {
    eng::SceneObject* o = g.rt().findPath(path);
    ASSERT_TRUE(o) << path;
    ASSERT_TRUE(o->getComponent<eng::Button>()->press()) << path;
}
float alpha(GameHarness& g, const std::string& path) {
    return g.rt().findPath(path)->getComponent<eng::Image>()->color.a;
}
std::string stageLabel(GameHarness& g) {
    return g.rt().findPath("StagePage/Stagelabel")->getComponent<eng::Label>()->text;
}
// Reads the canvas switch, not whether the object is active. A closed page must still be found by
// its path, or this would go through a null pointer.
bool canvasOn(GameHarness& g, const char* path) {
    return g.rt().findPath(path)->getComponent<eng::Canvas>()->enabled();
}
} // namespace

// Walks 5, 4, 3, 2, 1, tries to go below 1, then steps up to 2. The label and currentlevel change
// at once with the press, while the alphas are read only after 60 frames, when the fades have run
// out.
TEST(StagePage, StepsBetweenOneAndTheHighestLevelWithFades) {
    GameHarness game;
    enterLevel(game, 5, 1, /*stagePopup=*/true, /*highest=*/5);
    game.frames(60);
    EXPECT_TRUE(canvasOn(game, "StagePage"));
    EXPECT_EQ(stageLabel(game), "PARKING  5");
    EXPECT_NEAR(alpha(game, "StagePage/Nextlvl"), 0.2f, 1e-4);
    float prevAuthored = alpha(game, "StagePage/Prevlvl");
    EXPECT_EQ(prevAuthored, 1.0f);
    press(game, "StagePage/Nextlvl"); // already at the highest: nothing moves
    EXPECT_EQ(Menu::mee->currentlevel, 5);
    press(game, "StagePage/Prevlvl");
    EXPECT_EQ(stageLabel(game), "PARKING  4");
    press(game, "StagePage/Prevlvl");
    EXPECT_EQ(stageLabel(game), "PARKING  3");
    game.frames(60);
    EXPECT_NEAR(alpha(game, "StagePage/Nextlvl"), 1.0f, 1e-4);
    press(game, "StagePage/Prevlvl");
    press(game, "StagePage/Prevlvl");
    EXPECT_EQ(Menu::mee->currentlevel, 1);
    game.frames(60);
    EXPECT_NEAR(alpha(game, "StagePage/Prevlvl"), 0.3f, 1e-4);
    press(game, "StagePage/Prevlvl");
    EXPECT_EQ(Menu::mee->currentlevel, 1);
    press(game, "StagePage/Nextlvl");
    EXPECT_EQ(stageLabel(game), "PARKING  2");
    game.frames(60);
    EXPECT_NEAR(alpha(game, "StagePage/Prevlvl"), 1.0f, 1e-4);

    // Play reloads the level directly, with the stage page closed and the chosen level.
    press(game, "StagePage/Playgame");
    EXPECT_FALSE(Menu::mee->Stagepopup);
    // One frame is enough because Play goes straight to the level, without the Loading scene that
    // Home and Restart pass through.
    game.frames(1);
    EXPECT_EQ(game.sceneName(), "CityGame");
    EXPECT_FALSE(canvasOn(game, "StagePage"));
    // At 60 frames to the second this takes one second off the clock: 45 - 1 = 44.
    game.frames(60);
    EXPECT_TRUE(playerCar()->engineRunning);
    EXPECT_EQ(parking().Countdowntime, 44); // level 2 counts from 45
}

// With the highest level at 1, the player stands at both ends of the range at once, so both
// buttons are dim and neither press may move currentlevel to 0 or 2.
TEST(StagePage, WithOnlyLevelOneUnlockedNeitherStepMoves) {
    GameHarness game;
    enterLevel(game, 1, 1, true, 1);
    game.frames(60);
    EXPECT_NEAR(alpha(game, "StagePage/Nextlvl"), 0.2f, 1e-4);
    EXPECT_NEAR(alpha(game, "StagePage/Prevlvl"), 0.2f, 1e-4) << "dimmed from the start, as after a step to 1";
    press(game, "StagePage/Nextlvl");
    press(game, "StagePage/Prevlvl");
    EXPECT_EQ(Menu::mee->currentlevel, 1);
    EXPECT_EQ(stageLabel(game), "PARKING  1");
}

TEST(PausePage, PauseStopsTheClockAndTheCarAndResumeRestoresBoth) {
    GameHarness game;
    enterLevel(game, 6, 1, false, 6);
    runUntilDriving(game);
    game.frames(120);
    press(game, "HUD/PauseBTN");
    EXPECT_TRUE(canvasOn(game, "PausePage"));
    EXPECT_EQ(game.rt().time().timeScale, 0);
    EXPECT_FALSE(playerCar()->steeringWheelControl);
    // Both values are taken after the pause press and compared exactly 300 frames later. Left
    // running, the clock would lose five seconds in that time.
    float clock = parking().Countdowntime;
    eng::Vec3 pos = playerCar()->object().position();
    game.frames(300);
    EXPECT_EQ(parking().Countdowntime, clock);
    EXPECT_EQ(playerCar()->object().position(), pos);
    press(game, "PausePage/pauseclose");
    EXPECT_EQ(game.rt().time().timeScale, 1);
    EXPECT_TRUE(playerCar()->steeringWheelControl);
    // A little over two seconds, so the clock must have moved even if it drops one whole second at
    // a time.
    game.frames(130);
    EXPECT_LT(parking().Countdowntime, clock);
}

// In both cases the press itself is accepted, as the helper demands, and it is the reaction that
// must be missing: no pause page, and in the first run time still at full speed. The dimming
// differs, 0.2 in the first run and 0.5 behind the stage page.
TEST(PausePage, FirstRunAndStagePageIgnoreThePauseButton) {
    {
        GameHarness game;
        enterFirstRun(game);
        game.frames(60);
        EXPECT_NEAR(alpha(game, "HUD/PauseBTN"), 0.2f, 1e-4);
        press(game, "HUD/PauseBTN");
        EXPECT_FALSE(canvasOn(game, "PausePage"));
        EXPECT_EQ(game.rt().time().timeScale, 1);
    }
    {
        GameHarness game;
        enterLevel(game, 2, 1, true, 2);
        game.frames(60);
        EXPECT_NEAR(alpha(game, "HUD/PauseBTN"), 0.5f, 1e-4);
        press(game, "HUD/PauseBTN");
        EXPECT_FALSE(canvasOn(game, "PausePage"));
    }
}

namespace {
/// The button a tap on the middle of OBJECT's picture would reach.
eng::Button* buttonUnder(GameHarness& g, const std::string& object) {
    // Asks UiSystem which button owns the middle of the object's screen rectangle, so whatever
    // lies on top counts, unlike in press() above. The rectangle is computed with the current
    // screen size, or the point could miss.
    int w = eng::UiLayout::screenWidth(), h = eng::UiLayout::screenHeight();
    eng::Rect r = eng::UiLayout::screenRect(*g.rt().findPath(object), w, h);
    return eng::UiSystem::buttonAt(r.centre());
}
eng::Button* buttonOf(GameHarness& g, const std::string& object) {
    return g.rt().findPath(object)->getComponent<eng::Button>();
}
} // namespace

TEST(PausePage, FullScreenPagesTakeEveryPressThatLandsOnThem) {
    GameHarness game;
    enterLevel(game, 3, 1, false, 3);
    runUntilDriving(game);
    game.frames(30);
    // The baseline: with nothing over it the pause button is hit. Without this the NE checks below
    // would also pass if the hit test never found the button at all.
    EXPECT_EQ(buttonUnder(game, "HUD/PauseBTN"), buttonOf(game, "HUD/PauseBTN"));
    press(game, "HUD/PauseBTN");
    EXPECT_NE(buttonUnder(game, "HUD/PauseBTN"), buttonOf(game, "HUD/PauseBTN")); // the pause page is over it
    EXPECT_EQ(buttonUnder(game, "PausePage/pauseclose"), buttonOf(game, "PausePage/pauseclose"));
    press(game, "PausePage/pauseclose");
    // The level ends (time is up) and its result page comes up over the pause button.
    parking().Countdowntime = 0;
    // Zero on the clock ends the level by time-out. runUntil gives a negative number when the
    // condition does not come true within the 120 frames.
    ASSERT_GE(game.runUntil([] { return parking().timeretrylvl; }, 120), 0);
    game.frames(60);
    ASSERT_TRUE(canvasOn(game, "lvlcomplete"));
    EXPECT_NE(buttonUnder(game, "HUD/PauseBTN"), buttonOf(game, "HUD/PauseBTN"));
    EXPECT_EQ(buttonUnder(game, "lvlcomplete/Replay"), buttonOf(game, "lvlcomplete/Replay"));
}

TEST(PausePage, ThePauseButtonDoesNothingOnceTheLevelHasEnded) {
    GameHarness game;
    enterLevel(game, 3, 1, false, 3);
    runUntilDriving(game);
    parking().Countdowntime = 0;
    ASSERT_GE(game.runUntil([] { return parking().timeretrylvl; }, 120), 0);
    game.frames(60);
    press(game, "HUD/PauseBTN"); // as a press that reached it anyway would
    EXPECT_FALSE(canvasOn(game, "PausePage"));
    EXPECT_EQ(game.rt().time().timeScale, 1);
    // In a running level this button turns the steering wheel on again, as the resume test shows.
    // After the end it must leave it off.
    press(game, "PausePage/pauseclose");
    EXPECT_FALSE(playerCar()->steeringWheelControl); // no steering wheel over the result page
}

TEST(PausePage, HomeAndRestartRoads) {
    {
        GameHarness game;
        // Set beforehand so that the check below proves Home clears it, not that it happened to be
        // false.
        Levelcomplete::fromlvlfail = true;
        enterLevel(game, 4, 1, false, 4);
        runUntilDriving(game);
        press(game, "HUD/PauseBTN");
        press(game, "PausePage/pausehome");
        // Read before any frame runs: the press itself must put the time scale back from 0, ahead
        // of the scene change.
        EXPECT_EQ(game.rt().time().timeScale, 1);
        EXPECT_FALSE(Levelcomplete::fromlvlfail);
        EXPECT_TRUE(Levelcomplete::fromgame);
        // The count is in frames: Loading is there on the very next one, and LoadLevel names the
        // scene that comes after it.
        EXPECT_EQ(game.runUntilScene("Loading"), 1);
        EXPECT_EQ(startapp::LoadLevel, "Menu");
        EXPECT_GT(game.runUntilScene("Menu"), 0);
    }
    {
        GameHarness game;
        enterLevel(game, 4, 1, false, 4);
        runUntilDriving(game);
        press(game, "HUD/PauseBTN");
        press(game, "PausePage/pausereset");
        EXPECT_EQ(game.runUntilScene("Loading"), 1);
        EXPECT_EQ(startapp::LoadLevel, "CityGame");
        EXPECT_GT(game.runUntilScene("CityGame"), 0);
        EXPECT_EQ(Menu::mee->currentlevel, 4);
        EXPECT_FALSE(canvasOn(game, "StagePage")); // the same level again, no stage page
        game.frames(60);
        EXPECT_TRUE(playerCar()->engineRunning);
    }
}

TEST(PausePage, SoundAndQualityAreSavedAppliedAndAppliedAgainAtTheNextStart) {
    GameHarness game;
    enterLevel(game, 2, 1, false, 2);
    runUntilDriving(game);
    EXPECT_EQ(eng::Quality::level(), 2); // saved "mid" in the level scene
    press(game, "HUD/PauseBTN");
    press(game, "PausePage/pausesoundoff");
    press(game, "PausePage/pausehigh");
    EXPECT_EQ(eng::Listener::volume(), 0);
    EXPECT_EQ(eng::Quality::level(), 4);
    EXPECT_EQ(game.prefs().getString("Soundon"), "false");
    // The saved number is not the engine's level: high is stored as 1 and applied as level 4.
    EXPECT_EQ(game.prefs().getInt("Quality"), 1);
    auto sprite = [&](const char* p) { return game.rt().findPath(p)->getComponent<eng::Image>()->sprite; };
    EXPECT_EQ(sprite("PausePage/pausesoundon"), "sound_on_gray");
    EXPECT_EQ(sprite("PausePage/pausesoundoff"), "sound_off_green");
    EXPECT_EQ(sprite("PausePage/pausehigh"), "quality_high_green");
    EXPECT_EQ(sprite("PausePage/pausemid"), "quality_mid_gray");
    // The next level start applies the saved settings again.
    eng::Listener::setVolume(1);
    // The live volume and quality are spoiled on purpose. When 0 and 4 come back after the
    // restart, they can only have come from the saved settings.
    eng::Quality::setLevel(0);
    press(game, "PausePage/pausereset");
    ASSERT_GE(game.runUntilScene("Loading"), 0);
    ASSERT_GE(game.runUntilScene("CityGame"), 0);
    EXPECT_EQ(eng::Listener::volume(), 0);
    EXPECT_EQ(eng::Quality::level(), 4);
    const auto& lines = game.rt().console().lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "1ffffff"), lines.end());
}
