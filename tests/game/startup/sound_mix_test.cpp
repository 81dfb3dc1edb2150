// The music and effects sliders on the menu's settings page and the pause page: each press
// saves its level and applies it to its bus only; the saved levels come back on the next start.
#include <gtest/gtest.h>

#include "engine/audio/listener.h"
#include "engine/core/scene_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/slider.h"
#include "tests/support/level_harness.h"
#include "tests/support/menu_harness.h"

namespace curbside::test {

namespace {
const std::string kMixer = "MenuUI/SettingsPage/settingsbg/MixerPanel/";

float fillOf(GameHarness& game, const std::string& path) {
    return game.rt().findPath(path)->localScale().x;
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

} // namespace curbside::test
