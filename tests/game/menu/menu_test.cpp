// The main menu through its real scene: the roads into it, the page changes and their guards,
// the music, the count of entries, the camera's field of view, the settings and garage
// choreography, and the level the menu hands to the level scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/menu/menu.h"
#include "game/results/levelcomplete.h"
#include "game/startup/startapp.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using curbside::test::GameHarness;

namespace {

/// A returning player's game, run into the menu scene.
struct MenuGame {
    // Preferences are written before start() so that the startup scenes already find the tutorial
    // done and the chosen level stored. The checks here are EXPECT, as a fatal assertion cannot be
    // used in a constructor, so a failed run is recorded and the test body still goes on.
    explicit MenuGame(int levelNumber = 1, bool fromGame = false, bool fromLevelFail = false) {
        game.prefs().setString("tutorialmode", "true");
        game.prefs().setInt("LevelNumber", levelNumber);
        game.start();
        EXPECT_GE(game.runUntilScene("start"), 0);
        // The flags are set by the level scene before it leaves for the menu.
        Levelcomplete::fromgame = fromGame;
        // Both flags are statics that outlive a test, so both are assigned on each construction,
        // false included. Otherwise a value from an earlier test in the same process would pick
        // the wrong road into the menu.
        Levelcomplete::fromlvlfail = fromLevelFail;
        EXPECT_GE(game.runUntilScene("Menu"), 0);
        menu = Menu::mee ? Menu::mee->controller : nullptr;
        EXPECT_TRUE(menu);
    }
    // A missing path is reported with its name, but null is still returned, and most callers
    // dereference the result at once.
    eng::SceneObject* at(const std::string& path) {
        eng::SceneObject* o = game.rt().findPath(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    // Finds the button by bare name at any depth under MenuUI. The visit does not stop at a match,
    // so the last object with that name wins. The assertions return from this helper only, not
    // from the calling test.
    void press(const std::string& name) {
        eng::Button* b = nullptr;
        game.rt().activeScene()->findPath("MenuUI")->visit([&](eng::SceneObject& o) {
            if (o.name() == name) b = o.getComponent<eng::Button>();
        });
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(b->press()) << name;
    }
    eng::AudioSource& music() { return *at("Menu")->getComponent<eng::AudioSource>(); }
    float fov() { return menu->MainCamera->fieldOfView; }
    int menuCount() { return game.prefs().getInt("MenuCount"); }
    // Counts whole lines equal to the text, not lines containing it: "1 mcount...." does not match
    // "11 mcount....".
    size_t lines(const std::string& text) {
        auto& l = game.rt().console().lines();
        return static_cast<size_t>(std::count(l.begin(), l.end(), text));
    }

    GameHarness game;
    Menu* menu = nullptr;
};

// Child names under MenuUI/SettingsPage. The settings test joins them to that path and expects
// each one at scale 0 on opening and at scale 1 once settled.
const char* const kSettingsElements[] = {
    "settingsbg", "settingshighgreen", "settingsmidgray", "settingslowgray", "soundongreen", "soundoffgray",
    "title",      "graphicstext",      "soundtext",       "Settingsclose"};

} // namespace

TEST(Menu, FirstVisitOpensOnTheTapPageAndATapBringsTheMenuPageOnce) {
    MenuGame m;
    EXPECT_TRUE(m.menu->TapPageActive);
    EXPECT_FALSE(m.menu->MenuPageActive);
    EXPECT_TRUE(m.menu->TapPage->enabled());
    EXPECT_FALSE(m.menu->MenuPage->enabled());
    EXPECT_EQ(m.music().clip, "music_menu");
    EXPECT_FLOAT_EQ(m.music().volume, 0.4f);
    EXPECT_TRUE(m.music().isPlaying());
    EXPECT_EQ(m.game.prefs().getString("tutorialmode"), "true");
    EXPECT_TRUE(Menu::mee->Stagepopup);

    // Out of turn: the menu page's operations do nothing on the tap page.
    m.menu->Menuout();
    m.menu->Settingsin();
    m.menu->Upgradein();
    EXPECT_TRUE(m.menu->TapPageActive);
    EXPECT_EQ(m.menuCount(), 0);

    m.press("TapArea");
    EXPECT_FALSE(m.menu->TapPageActive);
    EXPECT_TRUE(m.menu->MenuPageActive);
    EXPECT_TRUE(m.menu->MenuPage->enabled());
    EXPECT_TRUE(m.menu->TapPage->enabled()) << "the tap page stays";
    EXPECT_FALSE(m.menu->Mainlight->object().activeSelf());
    EXPECT_EQ(m.menuCount(), 1);
    // The count also goes to the console, with the new value at the front. Exactly one such line
    // shows that the entry ran once.
    EXPECT_EQ(m.lines("1 mcount...."), 1u);
    auto* tapLabel = m.at("MenuUI/TapPage/taptoplay")->getComponent<eng::Label>();
    // Frames last 1/60 s here, so 14 frames are about 0.23 s and the next 14 bring the total to
    // about 0.47 s, one reading on each side of the fade's end.
    m.game.frames(14);
    EXPECT_GT(tapLabel->color.a, 0.0f) << "still fading at 0.2 s";
    m.game.frames(14);
    EXPECT_EQ(tapLabel->color.a, 0.0f) << "gone after 0.4 s";

    // The press itself still succeeds, because the helper asserts it. What keeps the count at 1 is
    // the menu's own state, not a disabled button.
    m.press("taptoplay"); // a second tap
    EXPECT_EQ(m.menuCount(), 1);
    // The entrance puts the strips and buttons on the screen's edges.
    m.game.frames(40);
    EXPECT_NEAR(m.at("MenuUI/MenuPage/MenutopStrip")->position().y, 6.7f, 1e-4f);
    EXPECT_NEAR(m.at("MenuUI/MenuPage/MenuStart")->position().y, -0.478f, 1e-4f);
    EXPECT_NEAR(m.at("MenuUI/MenuPage/Menucointext")->position().y, 6.6f, 1e-4f);
    EXPECT_EQ(m.menu->Totalscore->text, "500");
}

TEST(Menu, FieldOfViewWalksToFortyOnTheMenuPageAndToFortyFiveInTheGarage) {
    MenuGame m;
    m.game.frames(5);
    EXPECT_FLOAT_EQ(m.fov(), 60) << "left alone on the tap page";
    m.press("TapArea");
    // The view narrows by 0.5 a frame: after 39 frames 60 - 19.5 = 40.5, and the fortieth lands on
    // 40. The twenty frames after that show that it stops there and does not overshoot.
    m.game.frames(39);
    EXPECT_FLOAT_EQ(m.fov(), 40.5f);
    m.game.frames(1);
    EXPECT_FLOAT_EQ(m.fov(), 40);
    m.game.frames(20);
    EXPECT_FLOAT_EQ(m.fov(), 40);
    m.press("MenuStart");
    // From 40 the view now widens at the same 0.5 a frame, so ten frames give exactly 45. Ten more
    // check that it holds.
    m.game.frames(10);
    EXPECT_FLOAT_EQ(m.fov(), 45);
    m.game.frames(10);
    EXPECT_FLOAT_EQ(m.fov(), 45);
}

TEST(Menu, HomeFromALevelOpensStraightOnTheMenuPage) {
    MenuGame m(1, /*fromGame=*/true);
    EXPECT_TRUE(m.menu->MenuPageActive);
    EXPECT_FALSE(m.menu->TapPageActive);
    // The page counts as entered although nobody tapped: this road goes through the same counting
    // as a tap does.
    EXPECT_EQ(m.menuCount(), 1);
}

TEST(Menu, AfterAFailedLevelTheGarageOpensJustAfterTheStart) {
    MenuGame m(1, /*fromGame=*/false, /*fromLevelFail=*/true);
    // The constructor stops as soon as the menu scene is reached, so this reads the state before
    // the delayed opening, which the next two frames let happen.
    EXPECT_FALSE(m.menu->Upgradeactive) << "not in the scene's first frame";
    m.game.frames(2);
    EXPECT_TRUE(m.menu->Upgradeactive);
    EXPECT_FALSE(m.menu->TapPage->enabled());
    EXPECT_TRUE(m.menu->MenuPage->enabled());
    // On this road the tap flag and the garage flag are both true, so the page flags cannot be
    // treated as mutually exclusive.
    EXPECT_TRUE(m.menu->TapPageActive) << "the tap flag is left as it was";
    EXPECT_EQ(m.menuCount(), 1) << "the garage entry";
    EXPECT_EQ(m.music().clip, "music_garage");
    m.game.frames(60);
    EXPECT_NEAR(m.at("MenuUI/MenuPage/MenutopStrip")->position().y, 6.7f, 1e-4f) << "the strips come with it";
    // The coin text rests at 6.499 in the garage, slightly below the 6.6 it has on the menu page.
    EXPECT_NEAR(m.at("MenuUI/MenuPage/Menucointext")->position().y, 6.499f, 1e-4f);
}

TEST(Menu, GarageSwapsTheMusicArrivesInTwoWavesAndLeavesToTheTapPageState) {
    MenuGame m;
    m.press("TapArea");
    m.game.frames(30);
    m.press("MenuStart");
    EXPECT_TRUE(m.menu->Upgradeactive);
    EXPECT_FALSE(m.menu->MenuPageActive);
    EXPECT_EQ(m.music().clip, "music_garage");
    EXPECT_FLOAT_EQ(m.music().volume, 0.7f);
    // One count for the tap into the menu page and one for the garage.
    EXPECT_EQ(m.menuCount(), 2);
    EXPECT_TRUE(m.menu->Mainlight->object().activeSelf()) << "leaving the menu page turns the light on";
    m.press("MenuStart");
    EXPECT_EQ(m.menuCount(), 2) << "a second press does nothing";

    // Read right after the press, before any frame runs, so these are the waiting positions.
    // Comparing with them later tells an element that has begun to move from one still held back
    // by its delay.
    float backStart = m.at("MenuUI/Upgradepage/Upgradeback")->position().y;
    float nextStart = m.at("MenuUI/Upgradepage/Nextcar")->position().y;
    m.game.frames(9); // 0.15 s: the first wave has begun, the second not yet
    EXPECT_NE(m.at("MenuUI/Upgradepage/Upgradeback")->position().y, backStart);
    EXPECT_EQ(m.at("MenuUI/Upgradepage/Nextcar")->position().y, nextStart);
    m.game.frames(48); // 0.95 s: everything settled
    EXPECT_NEAR(m.at("MenuUI/Upgradepage/Upgradeback")->position().y, 5.65f, 1e-4f);
    EXPECT_NEAR(m.at("MenuUI/Upgradepage/Cardetails")->position().y, -0.478f, 1e-4f);
    EXPECT_NEAR(m.at("MenuUI/Upgradepage/Equip")->position().y, 0.228f, 1e-4f);
    EXPECT_NEAR(m.at("MenuUI/Upgradepage/Nextcar")->position().y, 3.228f, 1e-4f);
    EXPECT_NEAR(m.at("MenuUI/MenuPage/MenuStart")->position().y, -2.478f, 1e-4f) << "sent away on the way in";

    m.press("Upgradeback");
    EXPECT_FALSE(m.menu->Upgradeactive);
    EXPECT_TRUE(m.menu->TapPageActive);
    EXPECT_EQ(m.music().clip, "music_menu");
    EXPECT_FLOAT_EQ(m.music().volume, 0.4f);
    // Called directly on the controller, so it is the controller's state that has to turn the
    // repeat away.
    m.menu->upgradeout();
    EXPECT_TRUE(m.menu->TapPageActive) << "a second back press does nothing";
    m.game.frames(50);
    EXPECT_NEAR(m.at("MenuUI/Upgradepage/Nextcar")->position().y, -2.228f, 1e-4f);
    // Back in the tap page state: the next tap enters the menu page again, another count.
    m.press("TapArea");
    EXPECT_TRUE(m.menu->MenuPageActive);
    // Tap, garage and tap again make three. Going back from the garage added nothing.
    EXPECT_EQ(m.menuCount(), 3);
}

TEST(Menu, SettingsPageBuildsUpInOrderAndClosesUpward) {
    MenuGame m;
    m.press("TapArea");
    m.game.frames(40);
    // Remembers the log's length so that the search below covers only lines written by this
    // opening. An index is kept because appended lines could invalidate an iterator.
    size_t before = m.game.rt().console().lines().size();
    m.press("Menusettings");
    EXPECT_TRUE(m.menu->SettingsPageActive);
    EXPECT_FALSE(m.menu->MenuPageActive);
    EXPECT_TRUE(m.menu->SettingsPage->enabled());
    EXPECT_TRUE(m.menu->BlackCanvasBG->enabled());
    auto& after = m.game.rt().console().lines();
    EXPECT_TRUE(std::any_of(after.begin() + static_cast<long>(before), after.end(), [](const std::string& l) {
        return l.find("impression") != std::string::npos;
    })) << "opening shows a menu advert";
    for (const char* e : kSettingsElements) {
        // No frame has run since the press, so the elements must be shrunk to zero at once.
        // Otherwise they would show at full size for a moment before growing.
        eng::Vec3 s = m.at(std::string("MenuUI/SettingsPage/") + e)->localScale();
        EXPECT_EQ(s.x, 0) << e;
        EXPECT_EQ(s.y, 0) << e;
    }
    m.menu->Settingsin();
    EXPECT_TRUE(m.menu->SettingsPageActive) << "a second press does nothing";
    auto* backdrop = m.at("MenuUI/BlackCanvasBG/Blackbg")->getComponent<eng::Image>();
    m.game.frames(12); // 0.2 s: the panel is in place and growing, the close button still waiting
    // The position is already final while the scale is still growing: the panel jumps into place
    // and only its size is animated.
    EXPECT_NEAR(m.at("MenuUI/SettingsPage/settingsbg")->position().y, 2.946f, 1e-4f);
    EXPECT_GT(m.at("MenuUI/SettingsPage/settingsbg")->localScale().x, 0);
    EXPECT_EQ(m.at("MenuUI/SettingsPage/Settingsclose")->localScale().x, 0);
    m.game.frames(100); // 1.87 s: all settled
    EXPECT_FLOAT_EQ(backdrop->color.a, 0.9f);
    for (const char* e : kSettingsElements)
        EXPECT_FLOAT_EQ(m.at(std::string("MenuUI/SettingsPage/") + e)->localScale().x, 1) << e;
    EXPECT_NEAR(m.at("MenuUI/SettingsPage/Settingsclose")->position().y, 4.972f, 1e-4f);

    m.press("Settingsclose");
    EXPECT_TRUE(m.menu->MenuPageActive);
    EXPECT_FALSE(m.menu->SettingsPageActive);
    // 31 frames are just over the half second that the backdrop takes to clear.
    m.game.frames(31);
    EXPECT_EQ(backdrop->color.a, 0.0f) << "clear 0.5 s after closing";
    m.game.frames(10);
    // The panel and the close button leave by the same distance: 2.946 + 7.61 = 10.556 and 4.972 +
    // 7.61 = 12.582.
    EXPECT_NEAR(m.at("MenuUI/SettingsPage/settingsbg")->position().y, 10.556f, 1e-4f);
    EXPECT_NEAR(m.at("MenuUI/SettingsPage/Settingsclose")->position().y, 12.582f, 1e-4f);
    EXPECT_TRUE(m.menu->SettingsPage->enabled()) << "left enabled, out of view";

    // Close and at once reopen: the jumps replace the exits.
    m.press("Menusettings");
    m.game.frames(20);
    // No frame runs between closing and reopening, so the exit movements are still pending when
    // the page opens again. If they survived, the panel would end near 10.556 instead of 2.946.
    m.press("Settingsclose");
    m.press("Menusettings");
    m.game.frames(120);
    EXPECT_NEAR(m.at("MenuUI/SettingsPage/settingsbg")->position().y, 2.946f, 1e-4f);
    EXPECT_NEAR(m.at("MenuUI/SettingsPage/title")->position().y, 3.5f, 1e-4f);
}

TEST(Menu, TheLevelHandedToTheLevelSceneIsAlwaysOneThatExists) {
    struct Case {
        int stored, current;
    };
    // The stored level is held to 1 to 15: 7 passes unchanged, 16 becomes 15, and both 0 and -3
    // become 1. Each case gets a fresh game, so the log count of one below is not mixed with
    // earlier cases.
    for (Case c : {Case{7, 7}, Case{16, 15}, Case{0, 1}, Case{-3, 1}}) {
        MenuGame m(c.stored);
        EXPECT_EQ(Menu::mee->currentlevel, c.current) << c.stored;
        EXPECT_EQ(m.lines(std::to_string(c.current) + "currentlevel"), 1u) << c.stored;
        EXPECT_EQ(m.game.prefs().getInt("LevelNumber"), c.stored) << "the stored value stays";
    }
}

TEST(Menu, TheRecordOutlivesTheSceneButTheControllerDoesNot) {
    MenuGame m;
    m.press("TapArea");
    m.menu->More();
    EXPECT_EQ(m.lines("More...."), 1u);
    // An arbitrary mark on the record, to show after the scene change that the same values are
    // still there.
    Menu::mee->currentvehicle = 3;
    m.game.rt().sceneLoader().load("Loading");
    m.game.frames(2);
    ASSERT_TRUE(Menu::mee);
    // The record drops its pointer when the scene goes. The fixture's menu member is an earlier
    // copy of that pointer and must not be used from here on.
    EXPECT_EQ(Menu::mee->controller, nullptr);
    EXPECT_EQ(Menu::mee->currentvehicle, 3);
}

TEST(Menu, AfterLevelFifteenIsWonHomeLeavesSixteenStoredAndTheMenuPlaysFifteen) {
    GameHarness game;
    game.prefs().setString("tutorialmode", "true");
    test::enterLevel(game, 15, 1, /*stagePopup=*/false, /*highest=*/15);
    test::runUntilDriving(game);
    test::placeCarInSpot(game);
    ASSERT_GE(game.runUntil([&] { return game.rt().findPath("lvlcomplete")->activeSelf(); }, 400), 0);
    game.frames(5);
    ASSERT_TRUE(game.rt().findPath("lvlcomplete/Home")->getComponent<eng::Button>()->press());
    ASSERT_GE(game.runUntilScene("Menu"), 0);
    // Winning level 15 stores 16, one past the last level. The menu lowers only its own copy to 15
    // and leaves the stored number alone.
    EXPECT_EQ(game.prefs().getInt("LevelNumber"), 16);
    EXPECT_EQ(Menu::mee->currentlevel, 15);
    // Into the level as the garage sends the player: the stage page's last level is 15.
    Menu::mee->currentvehicle = 1;
    // The Loading scene moves on to the scene named here, so the name must be set before Loading
    // is requested.
    startapp::LoadLevel = "CityGame";
    game.rt().sceneLoader().load("Loading");
    ASSERT_GE(game.runUntilScene("CityGame"), 0);
    game.frames(30);
    auto* stage = game.rt().findPath("StagePage/Stagelabel")->getComponent<eng::Label>();
    EXPECT_EQ(stage->text, "PARKING  15");
    // The button takes the press even on the last level, but both the record and the label must
    // stay at 15.
    ASSERT_TRUE(game.rt().findPath("StagePage/Nextlvl")->getComponent<eng::Button>()->press());
    EXPECT_EQ(Menu::mee->currentlevel, 15);
    EXPECT_EQ(stage->text, "PARKING  15");
}
