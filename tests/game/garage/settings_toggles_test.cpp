// The settings page's sound and quality toggles in the menu, the start-up check of the saved
// settings, and the sound carried over from the level's pause page.
#include <gtest/gtest.h>

#include "engine/audio/listener.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/quality.h"
#include "game/garage/image_sprite_change.h"
#include "game/menu/menu.h"
#include "game/results/image_sprite_changelvlcomplete.h"
#include "game/startup/game_services.h"
#include "tests/support/level_harness.h"
#include "tests/support/menu_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {
// Path prefix of the toggles. A toggle's object name is fixed and doesn't tell its state:
// "settingshighgreen" shows "quality_high_gray" when another quality is chosen.
const std::string kPage = "MenuUI/SettingsPage/";

/// The quality toggles' sprites, high to low.
std::vector<std::string> qualitySprites(GameHarness& g) {
    // The order high, mid, low must match kHigh, kMid and kLow, since the vectors are compared
    // element by element.
    return {spriteOf(g, kPage + "settingshighgreen"), spriteOf(g, kPage + "settingsmidgray"),
            spriteOf(g, kPage + "settingslowgray")};
}
// The sound toggles' sprites, on before off, as in kSoundOn and kSoundOff.
std::vector<std::string> soundSprites(GameHarness& g) {
    return {spriteOf(g, kPage + "soundongreen"), spriteOf(g, kPage + "soundoffgray")};
}
// Each quality state has exactly one green picture, so a comparison also catches a toggle left
// green after another was chosen.
const std::vector<std::string> kHigh{"quality_high_green", "quality_mid_gray", "quality_low_gray"};
const std::vector<std::string> kMid{"quality_high_gray", "quality_mid_green", "quality_low_gray"};
const std::vector<std::string> kLow{"quality_high_gray", "quality_mid_gray", "quality_low_green"};
const std::vector<std::string> kSoundOn{"sound_on_green", "sound_off_gray"};
const std::vector<std::string> kSoundOff{"sound_on_gray", "sound_off_green"};

// The settings button is on the menu page, so the tap page has to be passed first.
void openSettings(GameHarness& g) {
    press(g, "MenuUI/TapPage/TapArea");
    g.frames(30);
    press(g, "MenuUI/MenuPage/Menusettings");
    g.frames(150); // the toggles pop in one after another
}
} // namespace

TEST(MenuToggles, StartUpAppliesTheStoredQualityAndWritesStrangeValuesBackAsLow) {
    struct Case {
        int stored;
        int level;
        int written;
        // A stored 1, 2 or 3 is kept and gives engine level 5, 3 or 0. Anything else, such as 7,
        // gives level 0 and is written back as 3.
        std::vector<std::string> sprites;
    } cases[] = {{1, 5, 1, kHigh}, {2, 3, 2, kMid}, {3, 0, 3, kLow}, {7, 0, 3, kLow}, {0, 0, 3, kLow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new harness for each case runs the start-up again; the value must be stored before
        // enterMenu for the start-up to find it.
        GameHarness game;
        game.prefs().setInt("Quality", c.stored);
        enterMenu(game);
        // The print holds the value as it was stored, so the case 7 expects "7ff" although the
        // store ends up with 3.
        EXPECT_TRUE(printed(game, std::to_string(c.stored) + "ff"));
        EXPECT_EQ(eng::Quality::level(), c.level);
        EXPECT_EQ(game.prefs().getInt("Quality"), c.written);
        EXPECT_EQ(qualitySprites(game), c.sprites);
    }
}

TEST(MenuToggles, QualityTogglesSelectFiveThreeAndZero) {
    GameHarness game;
    enterMenu(game);
    openSettings(game);
    struct Step {
        const char* toggle;
        int level, stored;
        std::vector<std::string> sprites;
    } steps[] = {{"settingshighgreen", 5, 1, kHigh},
                 {"settingslowgray", 0, 3, kLow},
                 {"settingslowgray", 0, 3, kLow}, // the chosen one again applies again
                 {"settingsmidgray", 3, 2, kMid}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.toggle);
        // No toggle selects level 4, so the press itself has to set the level. Without this the
        // second press of the low toggle would pass on the 0 left by the first.
        eng::Quality::setLevel(4);
        eng::SceneObject* t = game.rt().findPath(kPage + s.toggle);
        // Taken anew in each step, before the press starts the animation.
        const float rest = t->localScale().x;
        press(game, kPage + s.toggle);
        EXPECT_EQ(eng::Quality::level(), s.level);
        EXPECT_EQ(game.prefs().getInt("Quality"), s.stored);
        EXPECT_EQ(qualitySprites(game), s.sprites);
        game.frames(3);
        EXPECT_GT(t->localScale().x, rest + 0.01f); // the press animation
        // Gives the animation time to run out, as the next step may measure the same toggle's
        // resting scale.
        game.frames(12);
    }
}

TEST(MenuToggles, SoundTogglesSwitchOnceAndIgnoreThePressOfTheCurrentState) {
    GameHarness game;
    enterMenu(game);
    openSettings(game);
    EXPECT_EQ(soundSprites(game), kSoundOn);
    eng::SceneObject* on = game.rt().findPath(kPage + "soundongreen");
    const eng::Vec3 rest = on->localScale();
    press(game, kPage + "soundongreen"); // already on: not even the animation
    game.frames(3);
    EXPECT_EQ(on->localScale().x, rest.x);

    press(game, kPage + "soundoffgray");
    EXPECT_EQ(eng::Listener::volume(), 0.0f);
    EXPECT_EQ(game.prefs().getString("Soundon"), "false");
    // The static flag has to follow the stored text and the volume, because it outlives the scene.
    EXPECT_FALSE(ImageSpriteChangelvlcomplete::sound);
    EXPECT_EQ(soundSprites(game), kSoundOff);

    press(game, kPage + "soundongreen");
    EXPECT_EQ(eng::Listener::volume(), 1.0f);
    EXPECT_EQ(game.prefs().getString("Soundon"), "true");
    EXPECT_TRUE(ImageSpriteChangelvlcomplete::sound);
    EXPECT_EQ(soundSprites(game), kSoundOn);
}

TEST(MenuToggles, SoundSwitchedOffOnThePausePageStaysOffInTheMenu) {
    GameHarness game;
    game.prefs().setString("tutorialmode", "true");
    enterLevel(game, 2, 1, false, 2);
    game.frames(30);
    press(game, "PausePage/pausesoundoff");
    EXPECT_EQ(game.prefs().getString("Soundon"), "false");
    loadScene("Menu");
    // A negative result means the menu wasn't reached within the limit; the checks below would
    // then look at the wrong scene.
    ASSERT_GE(game.runUntilScene("Menu", 3), 0);
    game.frames(1);
    EXPECT_EQ(eng::Listener::volume(), 0.0f);
    EXPECT_EQ(soundSprites(game), kSoundOff);
}

TEST(MenuToggles, AnUnknownSoundValueLeavesTheCarriedOverPictures) {
    // The start-up shows the state last chosen in this run until the stored value says otherwise.
    GameHarness game;
    game.prefs().setString("Soundon", "maybe");
    // Static state carries over from earlier tests, so it is set here to make the expected
    // pictures certain.
    ImageSpriteChangelvlcomplete::sound = true;
    // The toggles set only 0 or 1, so a volume still at 0.5 shows that the start-up didn't touch
    // it.
    eng::Listener::setVolume(0.5f);
    enterMenu(game);
    EXPECT_EQ(soundSprites(game), kSoundOn);
    EXPECT_EQ(eng::Listener::volume(), 0.5f);
    // Neither call may take "maybe" for the opposite state. One check after both is enough, since
    // a write by either would replace the text.
    garage(game).soundon();
    garage(game).soundoff();
    EXPECT_EQ(game.prefs().getString("Soundon"), "maybe");
}
