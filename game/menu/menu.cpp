/*
 * Runs the menu as a small state machine: flags tell which page has control, and the button
 * transitions test the flag of the page they leave, so a call from the wrong page does nothing.
 * start() loads stored progress into the process-lifetime record, shows the tap page and may
 * itself begin or schedule the first transition. Transitions enable canvases, play sounds and hand
 * the element moves to menu_pages, while update() reads the same flags to ease the camera.
 */
#include "game/menu/menu.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/delayed_call.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/tween/tweener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "game/menu/alpha_script.h"
#include "game/menu/menu_pages.h"
#include "game/results/levelcomplete.h"
#include "game/startup/game_configs.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"
#include "game/startup/startapp.h"

namespace curbside {

ENG_REGISTER_COMPONENT(Menu);

// The function-local static is built on the first call and lasts until the process ends, so a
// pointer to it stays valid after the menu scene is gone.
MenuRecord& Menu::record() {
    static MenuRecord r;
    return r;
}

int Menu::playableLevel(int stored) {
    return std::clamp(stored, 1, 15);
}

void Menu::bindFields(eng::FieldBinder& b) {
    b.field("MainCamera", MainCamera);
    b.field("Mainlight", Mainlight);
    b.field("Menuaudio", Menuaudio);
    b.field("Upgradeaudio", Upgradeaudio);
    b.field("Popupaudio", Popupaudio);
    b.field("MenuPage", MenuPage);
    b.field("TapPage", TapPage);
    b.field("SettingsPage", SettingsPage);
    b.field("BlackCanvasBG", BlackCanvasBG);
    b.field("Upgradepage", Upgradepage);
    b.field("taptoplay", taptoplay);
    b.field("Blackbg", Blackbg);
    b.field("MenutopStrip", MenutopStrip);
    b.field("MenuDownstrip", MenuDownstrip);
    b.field("Menucointext", Menucointext);
    b.field("Menusettings", Menusettings);
    b.field("MenuStart", MenuStart);
    b.field("MenuMore", MenuMore);
    b.field("settingsbg", settingsbg);
    b.field("settingshighgreen", settingshighgreen);
    b.field("settingsmidgray", settingsmidgray);
    b.field("settingslowgray", settingslowgray);
    b.field("soundongreen", soundongreen);
    b.field("soundoffgray", soundoffgray);
    b.field("Settingsclose", Settingsclose);
    b.field("title", title);
    b.field("graphicstext", graphicstext);
    b.field("soundtext", soundtext);
    b.field("Upgradeback", Upgradeback);
    b.field("Cardetails", Cardetails);
    b.field("Equip", Equip);
    b.field("Nextcar", Nextcar);
    b.field("Prevcar", Prevcar);
    b.field("Totalscore", Totalscore);
}

void Menu::bindOperations(eng::OperationTable& ops) {
    ops.add("MenuIn", [this] { MenuIn(); });
    ops.add("Menuout", [this] { Menuout(); });
    ops.add("Settingsin", [this] { Settingsin(); });
    ops.add("Settingsout", [this] { Settingsout(); });
    ops.add("Upgradein", [this] { Upgradein(); });
    ops.add("upgradeout", [this] { upgradeout(); });
    // The start button leaves the menu page (its buttons go away) and opens the garage.
    ops.add("MenuoutUpgradein", [this] {
        // The order matters: Upgradein() clears MenuPageActive, so if it ran first, Menuout()
        // would return before moving the buttons away.
        Menuout();
        Upgradein();
    });
    ops.add("More", [this] { More(); });
    ops.add("Fromlvlfail", [this] { Fromlvlfail(); });
    ops.add("ShowMoreGames", [] {
        if (GameConfigs::mee) GameConfigs::mee->ShowMoreGames();
    });
}

// Fills in only the controller; mee is pointed at the record later, in start(), so code that runs
// between the two must not count on mee.
void Menu::awake() {
    record().controller = this;
}

void Menu::onDestroy() {
    // Clears only its own registration: if another menu has already put itself in the record, the
    // old one's end must not erase it.
    if (record().controller == this) record().controller = nullptr;
}

void Menu::start() {
    auto& rt = eng::Runtime::get();
    auto& store = prefs();
    // 1. The menu music.
    audioSource = Popaudio = object().getComponent<eng::AudioSource>();
    // Needs the source fetched just above. That one component carries both the music and the page
    // sounds.
    playMusic(Menuaudio, 0.4f);
    // 2. The next level scene opens on its stage page; play now comes through the menu.
    record().Stagepopup = true;
    startapp::frommenuscene = true;
    // 3.
    store.setString(GameEnum::tutorialmode, "true");
    store.setFloat(GameEnum::TopSpeed, 0.0f);
    // 4. 5.
    if (Totalscore) Totalscore->text = std::to_string(store.getInt(GameEnum::TotalCoins));
    // Must come before the MenuIn() call at the end of start(), which returns at once while this
    // flag is false.
    TapPageActive = true;
    mee = &record();
    record().controller = this;
    // 6. Level 16 (after level 15 is won) stays stored; the menu hands the level scene 15.
    record().currentlevel = playableLevel(store.getInt(GameEnum::levelnumber));
    rt.console().log(std::to_string(record().currentlevel) + "currentlevel");
    // 7.
    if (TapPage) TapPage->setEnabled(true);
    for (eng::Canvas* c : {MenuPage, SettingsPage, Upgradepage})
        if (c) c->setEnabled(false);
    // 8.
    Tapfade = taptoplay ? taptoplay->getComponent<AlphaScript>() : nullptr;
    BlackScreenBG = Blackbg ? Blackbg->getComponent<AlphaScript>() : nullptr;
    // 9. 10.
    if (Levelcomplete::fromlvlfail) eng::DelayedCall::invoke(*this, "Fromlvlfail", 0.01f);
    // Should both flags be set, MenuIn() runs here at once and Fromlvlfail() goes on to the garage
    // after its delay. Tapfade has to be looked up by now, because MenuIn() fades it.
    if (Levelcomplete::fromgame) MenuIn();
}

void Menu::update() {
    // The field of view walks by half a degree a frame: to 40 on the menu page, up to 45 in
    // the garage; each test reads it anew.
    if (!MainCamera) return;
    float& fov = MainCamera->fieldOfView;
    // Half degrees are exact in a float, so from 45 the menu page reaches 40 in ten frames and
    // stays. Off that grid it rests just below: 40.2 drops to 39.7, and from then on the first
    // test lifts it to 40.2 and the last takes it back within the same frame.
    if (fov < 40 && MenuPageActive) fov += 0.5f;
    if (fov < 45 && Upgradeactive) fov += 0.5f;
    if (fov > 40 && MenuPageActive) fov -= 0.5f;
}

void Menu::MenuIn() {
    if (!TapPageActive) return;
    callButtonAnim(taptoplay);
    TapPageActive = false;
    MenuPageActive = true;
    Menucount();
    if (MenuPage) MenuPage->setEnabled(true);
    // Menuout() switches this light on again.
    if (Mainlight) Mainlight->object().setActive(false);
    if (Tapfade) Tapfade->fadeTo(0, 0.4f);
    Popupsound();
    menu_pages::moveAll(*this, menu_pages::menuIn());
}

// Leaves MenuPageActive set: Upgradein(), which the start button calls straight afterwards,
// refuses to run without it and clears it itself.
void Menu::Menuout() {
    if (!MenuPageActive) return;
    showAd("menu");
    if (Mainlight) Mainlight->object().setActive(true);
    menu_pages::moveAll(*this, menu_pages::menuOut());
}

void Menu::Fromlvlfail() {
    // Set by hand because this path need not have gone through MenuIn(), and Upgradein() below
    // does nothing unless the flag is true.
    MenuPageActive = true;
    if (TapPage) TapPage->setEnabled(false);
    if (MenuPage) MenuPage->setEnabled(true);
    menu_pages::moveAll(*this, menu_pages::fromLevelFail());
    Upgradein();
}

void Menu::Settingsin() {
    if (!MenuPageActive) return;
    showAd("menu");
    Popupsound();
    // With the flag down, Menuout() and Upgradein() ignore calls while the settings are open, and
    // the camera's field of view stops moving.
    MenuPageActive = false;
    SettingsPageActive = true;
    if (BlackCanvasBG) BlackCanvasBG->setEnabled(true);
    if (SettingsPage) SettingsPage->setEnabled(true);
    if (BlackScreenBG) BlackScreenBG->fadeTo(0.9f, 0.4f);
    menu_pages::settingsIn(*this);
}

void Menu::Settingsout() {
    if (!SettingsPageActive) return;
    Popupsound();
    MenuPageActive = true;
    SettingsPageActive = false;
    // The settings canvas and the black canvas stay enabled; disabling them here would cut off
    // this fade and the exit moves.
    if (BlackScreenBG) BlackScreenBG->fadeTo(0, 0.5f);
    menu_pages::moveAll(*this, menu_pages::settingsOut());
}

void Menu::Upgradein() {
    if (!MenuPageActive) return;
    callButtonAnim(MenuStart);
    playMusic(Upgradeaudio, 0.7f);
    // MenuIn() has counted once already on the usual way here, so going from the tap page to the
    // garage adds two.
    Menucount();
    MenuPageActive = false;
    if (BlackCanvasBG) BlackCanvasBG->setEnabled(true);
    Upgradeactive = true;
    if (Upgradepage) Upgradepage->setEnabled(true);
    Popupsound();
    menu_pages::moveAll(*this, menu_pages::upgradeIn());
}

void Menu::upgradeout() {
    if (!Upgradeactive) return;
    callButtonAnim(Upgradeback);
    Popupsound();
    playMusic(Menuaudio, 0.4f);
    // The way on is MenuIn(), which needs this flag; its moves bring back the buttons that
    // Menuout() sent off.
    TapPageActive = true;
    Upgradeactive = false;
    menu_pages::moveAll(*this, menu_pages::upgradeOut());
}

void Menu::More() {
    eng::Runtime::get().console().log("More....");
}

void Menu::Menucount() {
    auto& store = prefs();
    int count = store.getInt(GameEnum::menucount) + 1;
    store.setInt(GameEnum::menucount, count);
    eng::Runtime::get().console().log(std::to_string(store.getInt(GameEnum::menucount)) + " mcount....");
}

// Grows x and y by a fixed amount, not a proportion: a scale of 1 gains 3.5 percent, a scale of
// 0.35 gains 10. The return is due at 0.05 s, halfway through the growth, so the whole press takes
// 0.15 s.
void Menu::callButtonAnim(eng::SceneObject* obj) {
    if (!obj) return;
    auto& tw = eng::Runtime::get().tweener();
    scaleValue = obj->localScale();
    newScaleValue = {scaleValue.x + 0.035f, scaleValue.y + 0.035f, scaleValue.z};
    tw.scale(*obj, newScaleValue, 0.1f).setEase("easeOutBack");
    tw.scale(*obj, scaleValue, 0.1f).setDelay(0.05f).setEase("linear");
}

void Menu::Popupsound() {
    if (Popaudio && !Popupaudio.empty()) Popaudio->playOneShot(Popupaudio, 0.7f);
}

// Without an audio source on the menu's object this does nothing, and the menu works on in
// silence.
void Menu::playMusic(const std::string& clip, float volume) {
    if (!audioSource) return;
    audioSource->clip = clip;
    audioSource->play();
    audioSource->volume = volume;
}

} // namespace curbside
