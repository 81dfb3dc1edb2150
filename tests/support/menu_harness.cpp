/*
 * Drives the menu through its own buttons and reads back what it shows. enterMenu must come first,
 * then openGarage for the garage tests; the readers look objects up by path on each call and
 * expect them to exist.
 */
#include "tests/support/menu_harness.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/garage/image_sprite_change.h"
#include "game/menu/menu.h"

namespace curbside::test {

void enterMenu(GameHarness& game) {
    // Must be stored before start(), because a fresh store sends the game down the first-run road
    // into the level instead.
    game.prefs().setString("tutorialmode", "true");
    game.start();
    ASSERT_GE(game.runUntilScene("Menu"), 0);
    game.frames(1);
}

// The waits, 0.5 s and 1 s at the fixed step, let one page settle before the next press.
void openGarage(GameHarness& game) {
    press(game, "MenuUI/TapPage/TapArea");
    game.frames(30);
    press(game, "MenuUI/MenuPage/MenuStart");
    game.frames(60);
    ASSERT_TRUE(menu().Upgradeactive);
}

// A failed ASSERT leaves only this function, so the caller carries on; the path in each message
// shows which press went wrong.
void press(GameHarness& game, const std::string& path) {
    eng::SceneObject* o = game.rt().findPath(path);
    ASSERT_TRUE(o) << path;
    auto* b = o->getComponent<eng::Button>();
    ASSERT_TRUE(b) << path << " has no button";
    ASSERT_TRUE(b->press()) << path;
}

ImageSpriteChange& garage(GameHarness& game) {
    return *game.rt().findPath("Garage")->getComponent<ImageSpriteChange>();
}

Menu& menu() {
    return *Menu::mee->controller;
}

std::string spriteOf(GameHarness& game, const std::string& path) {
    return game.rt().findPath(path)->getComponent<eng::Image>()->sprite;
}

float alphaOf(GameHarness& game, const std::string& path) {
    return game.rt().findPath(path)->getComponent<eng::Image>()->color.a;
}

std::string textOf(GameHarness& game, const std::string& path) {
    return game.rt().findPath(path)->getComponent<eng::Label>()->text;
}

std::string coinLabel() {
    return menu().Totalscore->text;
}

// Compares whole lines: "Level" does not match a printed "Level 3". After a restart it searches
// the new session's console.
bool printed(GameHarness& game, const std::string& line) {
    const auto& lines = game.rt().console().lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace curbside::test
