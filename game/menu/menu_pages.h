// The menu's page animations: which element moves where, when and how, for each page
// change of the menu controller. Tables, so that a reader sees a page's choreography at once.
#pragma once

#include <vector>

namespace eng {
class SceneObject;
}

namespace curbside {

class Menu;

namespace menu_pages {

/// A move of one element's world y coordinate (x and z stay).
struct MoveY {
    eng::SceneObject* Menu::*element;
    float y;
    float time;
    float delay;
    const char* ease;
};

/// One element of the settings page: where it stands while open, its pop-in, where it exits.
struct SettingsElement {
    eng::SceneObject* Menu::*element;
    float pageY;
    float popTime;
    float popDelay;
};

const std::vector<MoveY>& menuIn();
const std::vector<MoveY>& menuOut();
const std::vector<MoveY>& fromLevelFail();
const std::vector<MoveY>& upgradeIn();
const std::vector<MoveY>& upgradeOut();
const std::vector<MoveY>& settingsOut();
/// The settings page in the order it builds up.
const std::vector<SettingsElement>& settingsPage();

/// Starts the moves of TABLE on the elements of MENU.
void moveAll(Menu& menu, const std::vector<MoveY>& table);
/// Opens the settings page: every element jumps into place 0.1 s later, then pops in.
void settingsIn(Menu& menu);

} // namespace menu_pages
} // namespace curbside
