/*
 * Keeps the menu's page changes as tables of target heights and timings, and turns a table into
 * tweens. Rows name their element by pointer to member, so one static table serves whichever Menu
 * is passed in; moveAll() and settingsIn() resolve the pointers and skip elements that are unset.
 * Both only start tweens and return, so a caller's next statement runs before anything has moved.
 */
#include "game/menu/menu_pages.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tweener.h"
#include "game/menu/menu.h"

namespace curbside::menu_pages {

namespace {
constexpr const char* kOut = "easeOutExpo";
constexpr const char* kIn = "easeInExpo";
} // namespace

// Columns are element, target y, duration, delay and ease. The strips are in place after 0.5 s
// (0.1 + 0.4), the rest after 0.8 s.
const std::vector<MoveY>& menuIn() {
    static const std::vector<MoveY> t{
        {&Menu::MenutopStrip, 6.7f, 0.4f, 0.1f, kOut}, {&Menu::MenuDownstrip, -0.758f, 0.4f, 0.1f, kOut},
        {&Menu::Menucointext, 6.6f, 0.7f, 0.1f, kOut}, {&Menu::Menusettings, -0.478f, 0.7f, 0.1f, kOut},
        {&Menu::MenuStart, -0.478f, 0.7f, 0.1f, kOut}, {&Menu::MenuMore, -0.478f, 0.7f, 0.1f, kOut},
    };
    return t;
}

// The two buttons drop by exactly 2 from their places in menuIn(), -0.478 to -2.478. The strips
// and the coin text are left out because the garage shows them too.
const std::vector<MoveY>& menuOut() {
    static const std::vector<MoveY> t{
        {&Menu::Menusettings, -2.478f, 0.7f, 0.1f, kIn},
        {&Menu::MenuStart, -2.478f, 0.7f, 0.1f, kIn},
    };
    return t;
}

// Brings in the coin text alone, since menuIn() need not have run on this path; the strips come
// with upgradeIn(), which Fromlvlfail() starts next.
const std::vector<MoveY>& fromLevelFail() {
    static const std::vector<MoveY> t{{&Menu::Menucointext, 6.499f, 0.7f, 0.1f, kOut}};
    return t;
}

// The strips repeat their menuIn() targets so that a garage opened straight after a failed level
// has them as well. Equip and the two car arrows start 0.1 s after the others and arrive at 0.9 s.
const std::vector<MoveY>& upgradeIn() {
    static const std::vector<MoveY> t{
        {&Menu::MenutopStrip, 6.7f, 0.4f, 0.1f, kOut}, {&Menu::MenuDownstrip, -0.758f, 0.4f, 0.1f, kOut},
        {&Menu::Upgradeback, 5.65f, 0.7f, 0.1f, kOut}, {&Menu::Cardetails, -0.478f, 0.7f, 0.1f, kOut},
        {&Menu::Equip, 0.228f, 0.7f, 0.2f, kOut},      {&Menu::Nextcar, 3.228f, 0.7f, 0.2f, kOut},
        {&Menu::Prevcar, 3.228f, 0.7f, 0.2f, kOut},
    };
    return t;
}

// The strips are absent, so they stay up; the next menuIn() aims them at the same heights.
const std::vector<MoveY>& upgradeOut() {
    static const std::vector<MoveY> t{
        {&Menu::Upgradeback, 7.503f, 0.7f, 0.1f, kOut}, {&Menu::Cardetails, -2.478f, 0.7f, 0.1f, kOut},
        {&Menu::Equip, -2.228f, 0.7f, 0.1f, kOut},      {&Menu::Nextcar, -2.228f, 0.7f, 0.1f, kOut},
        {&Menu::Prevcar, -2.228f, 0.7f, 0.1f, kOut},
    };
    return t;
}

const std::vector<MoveY>& settingsOut() {
    // The exit order differs from the opening order: the sound caption leaves before the
    // graphics caption.
    static const std::vector<MoveY> t{
        {&Menu::settingsbg, 10.556f, 0.5f, 0.1f, kIn},
        {&Menu::settingshighgreen, 9.423f, 0.5f, 0.1f, kIn},
        {&Menu::settingsmidgray, 9.423f, 0.5f, 0.1f, kIn},
        {&Menu::settingslowgray, 9.423f, 0.5f, 0.1f, kIn},
        {&Menu::soundongreen, 8.837f, 0.5f, 0.1f, kIn},
        {&Menu::soundoffgray, 8.837f, 0.5f, 0.1f, kIn},
        {&Menu::title, 8.837f, 0.5f, 0.1f, kIn},
        {&Menu::soundtext, 8.837f, 0.5f, 0.1f, kIn},
        {&Menu::graphicstext, 8.837f, 0.5f, 0.1f, kIn},
        {&Menu::Settingsclose, 12.582f, 0.5f, 0.1f, kIn},
    };
    return t;
}

// The pop delays make the cascade: the background starts at 0.1 s, the graphics choices follow
// from 0.7 s, before it has finished at 0.9 s, and the close button ends the build-up at 1.7 s
// (1.2 + 0.5).
const std::vector<SettingsElement>& settingsPage() {
    static const std::vector<SettingsElement> t{
        {&Menu::settingsbg, 2.946f, 0.8f, 0.1f},    {&Menu::settingshighgreen, 3.1f, 0.5f, 0.7f},
        {&Menu::settingsmidgray, 3.1f, 0.5f, 0.8f}, {&Menu::settingslowgray, 3.1f, 0.5f, 0.9f},
        {&Menu::soundongreen, 2.219f, 0.5f, 1.0f},  {&Menu::soundoffgray, 2.219f, 0.5f, 1.1f},
        {&Menu::title, 3.5f, 0.5f, 1.1f},           {&Menu::graphicstext, 2.8f, 0.5f, 1.1f},
        {&Menu::soundtext, 2.219f, 0.5f, 1.1f},     {&Menu::Settingsclose, 4.972f, 0.5f, 1.2f},
    };
    return t;
}

// Targets are absolute heights, not offsets, so starting the same table twice still leads to the
// same places.
void moveAll(Menu& menu, const std::vector<MoveY>& table) {
    auto& tw = eng::Runtime::get().tweener();
    for (const MoveY& m : table)
        if (eng::SceneObject* o = menu.*m.element)
            tw.moveY(*o, m.y, m.time).setDelay(m.delay).setEase(m.ease);
}

void settingsIn(Menu& menu) {
    auto& tw = eng::Runtime::get().tweener();
    const auto& page = settingsPage();
    // The first pass undoes the heights left by settingsOut(), for example 10.556 back to 2.946
    // for the background. Its 0.01 s moves are over by 0.11 s, well before the second pass pops in
    // the later elements.
    for (const SettingsElement& e : page)
        if (eng::SceneObject* o = menu.*e.element)
            tw.moveY(*o, e.pageY, 0.01f).setDelay(0.1f).setEase("easeOutExpo");
    for (const SettingsElement& e : page)
        if (eng::SceneObject* o = menu.*e.element)
            tw.popIn(*o, e.popTime).setDelay(e.popDelay).setEase("easeOutExpo");
}

} // namespace curbside::menu_pages
