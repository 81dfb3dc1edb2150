// The music and effects sliders on the menu's settings page and the pause page: each press or
// drag saves its level and applies it to its bus only; the saved levels come back on the next
// start.
#include <gtest/gtest.h>

#include "engine/audio/listener.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_layout.h"
#include "tests/support/level_harness.h"
#include "tests/support/menu_harness.h"

namespace curbside::test {

namespace {
const std::string kMixer = "MenuUI/SettingsPage/settingsbg/MixerPanel/";

float fillOf(GameHarness& game, const std::string& path) {
    return game.rt().findPath(path)->localScale().x;
}

/// Holds the pointer at fraction F along the track of the slider at PATH, DY pixels below its
/// line, for one frame; HELD false lets go there.
void pointAlong(GameHarness& game, const std::string& path, float f, bool held, float dy = 0) {
    eng::SceneObject* o = game.rt().findPath(path);
    eng::UiPlacement p = eng::UiLayout::place(*o, o->getComponent<eng::Image>()->size,
                                              eng::UiLayout::screenWidth(), eng::UiLayout::screenHeight());
    eng::Input::setPointer({p.centre.x - p.size.x / 2 + p.size.x * f, p.centre.y + dy}, held);
    game.frames(1);
}
} // namespace

TEST(SoundMix, MenuSlidersSaveTheirLevelsAndDriveOnlyTheirOwnBus) {
    GameHarness game;
    enterMenu(game);
    press(game, "MenuUI/MenuPage/Menusettings");
    game.frames(60);
    for (int i = 0; i < 12; ++i)
        press(game, kMixer + "MusicSlider/MusicSliderDown"); // past the bottom
    press(game, kMixer + "EffectsSlider/EffectsSliderDown");
    EXPECT_EQ(game.prefs().getFloat("MusicVolume"), 0.0f);
    EXPECT_NEAR(game.prefs().getFloat("EffectsVolume"), 0.9f, 1e-5);
    EXPECT_EQ(eng::Listener::busVolume(eng::AudioBus::Music), 0.0f);
    EXPECT_NEAR(eng::Listener::busVolume(eng::AudioBus::Effects), 0.9f, 1e-5);
    EXPECT_EQ(eng::Listener::volume(), 1.0f) << "the sound switch stays on";
    EXPECT_LT(fillOf(game, kMixer + "MusicSlider/MusicSliderFill"), 0.01f);
    press(game, kMixer + "MusicSlider/MusicSliderUp");
    EXPECT_NEAR(game.prefs().getFloat("MusicVolume"), 0.1f, 1e-5);
    // The sound switch's own keys are untouched.
    EXPECT_EQ(game.prefs().getString("Soundon"), "true");

    // A new start applies and shows the saved levels.
    game.restart();
    eng::Listener::setBusVolume(eng::AudioBus::Music, 1);
    enterMenu(game);
    EXPECT_NEAR(eng::Listener::busVolume(eng::AudioBus::Music), 0.1f, 1e-5);
    EXPECT_NEAR(fillOf(game, kMixer + "MusicSlider/MusicSliderFill"), 0.1f, 1e-5);
    EXPECT_NEAR(fillOf(game, kMixer + "EffectsSlider/EffectsSliderFill"), 0.9f, 1e-5);
}

TEST(SoundMix, PausePageSlidersShowAndChangeTheSameLevels) {
    GameHarness game;
    game.prefs().setFloat("EffectsVolume", 0.4f);
    game.prefs().setFloat("MusicVolume", 7.0f); // a damaged level plays at full
    enterLevel(game, 2, 1);
    game.frames(3);
    const std::string mixer = "PausePage/MixerPanel/";
    EXPECT_NEAR(fillOf(game, mixer + "EffectsSlider/EffectsSliderFill"), 0.4f, 1e-5);
    EXPECT_NEAR(fillOf(game, mixer + "MusicSlider/MusicSliderFill"), 1.0f, 1e-5);
    game.rt().findPath(mixer + "EffectsSlider")->getComponent<eng::Slider>()->Up();
    EXPECT_NEAR(game.prefs().getFloat("EffectsVolume"), 0.5f, 1e-5);
    EXPECT_NEAR(eng::Listener::busVolume(eng::AudioBus::Effects), 0.5f, 1e-5);
}

TEST(SoundMix, PressingAndDraggingAlongASliderSetsItsLevel) {
    GameHarness game;
    enterMenu(game);
    press(game, "MenuUI/TapPage/TapArea");
    game.frames(30);
    press(game, "MenuUI/MenuPage/Menusettings");
    game.frames(90);
    const std::string music = kMixer + "MusicSlider";
    pointAlong(game, music, 0.3f, true);
    EXPECT_NEAR(game.prefs().getFloat("MusicVolume"), 0.3f, 0.011f);
    pointAlong(game, music, 0.8f, true, 25); // off the track's line: the drag holds on
    EXPECT_NEAR(game.prefs().getFloat("MusicVolume"), 0.8f, 0.011f);
    EXPECT_NEAR(eng::Listener::busVolume(eng::AudioBus::Music), game.prefs().getFloat("MusicVolume"), 1e-6f);
    EXPECT_NEAR(fillOf(game, music + "/MusicSliderFill"), 0.8f, 0.011f);
    pointAlong(game, music, 0.1f, false); // let go: the level stays
    pointAlong(game, music, 0.1f, false);
    EXPECT_NEAR(game.prefs().getFloat("MusicVolume"), 0.8f, 0.011f);
    EXPECT_FALSE(game.prefs().hasKey("EffectsVolume")) << "the other slider is untouched";
    press(game, music + "/MusicSliderDown"); // the buttons still step
    EXPECT_NEAR(game.prefs().getFloat("MusicVolume"), 0.7f, 1e-5f);

    // The pause page's sliders drag too, with the level scene paused.
    enterLevel(game, 2, 1);
    game.frames(3);
    press(game, "HUD/PauseBTN");
    game.frames(2);
    const std::string effects = "PausePage/MixerPanel/EffectsSlider";
    pointAlong(game, effects, 0.0f, true);
    pointAlong(game, effects, 0.45f, true);
    pointAlong(game, effects, 0.45f, false);
    EXPECT_NEAR(game.prefs().getFloat("EffectsVolume"), 0.45f, 0.011f);
    EXPECT_NEAR(eng::Listener::busVolume(eng::AudioBus::Effects), game.prefs().getFloat("EffectsVolume"),
                1e-6f);
}

} // namespace curbside::test
