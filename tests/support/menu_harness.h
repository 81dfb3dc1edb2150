// Helpers for tests of the menu scene: enter the menu as a returning player would, open its
// pages by pressing their buttons, and reach the garage widget.
#pragma once

#include <string>

#include "tests/support/game_harness.h"

namespace curbside {
class ImageSpriteChange;
class Menu;
} // namespace curbside

namespace curbside::test {

/// Starts the game as a returning player and runs until the menu scene has started.
void enterMenu(GameHarness& game);
/// Taps the tap page and opens the garage with the start button, letting the pages settle.
void openGarage(GameHarness& game);
/// Presses the button on the object at PATH (a test failure when it has none or it runs nothing).
void press(GameHarness& game, const std::string& path);

ImageSpriteChange& garage(GameHarness& game);
Menu& menu();
/// The sprite, alpha or text shown by the object at PATH.
std::string spriteOf(GameHarness& game, const std::string& path);
float alphaOf(GameHarness& game, const std::string& path);
std::string textOf(GameHarness& game, const std::string& path);
/// The coin label of the menu.
std::string coinLabel();
/// True when the console has printed LINE.
bool printed(GameHarness& game, const std::string& line);

} // namespace curbside::test
