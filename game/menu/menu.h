// Menu: the main menu's controller. It moves between the menu's four pages (tap, menu,
// settings, garage), plays the menu music and the page sound, eases the menu camera's field
// of view and shows the coin total.
//
// Its record (current level, chosen car, stage-popup flag) outlives the menu scene: the level
// scene reads and writes it through Menu::mee. The live controller itself is reached through
// Menu::mee->controller while a menu scene runs (the garage widget uses its buttons).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Label;
class Camera;
class Light;
class Canvas;
class AudioSource;
} // namespace eng

namespace curbside {

class Menu;
class AlphaScript;

/// The plain data of the menu that the level scene uses, plus the live controller.
struct MenuRecord {
    int currentlevel = 0;
    int currentvehicle = 0;
    bool Stagepopup = false;
    /// The controller of the running menu scene; null once that scene is gone.
    Menu* controller = nullptr;
};

class Menu : public eng::Component {
  public:
    /// The record of the last menu scene that started; null until the menu has started once.
    static inline MenuRecord* mee = nullptr;
    /// The process-lifetime storage behind mee (tests fill it as the menu would).
    static MenuRecord& record();
    /// The highest level the game can play: a stored "LevelNumber" of 16 (level 15 won)
    /// plays 15, and a damaged value below 1 plays 1.
    static int playableLevel(int stored);

    eng::Camera* MainCamera = nullptr;
    eng::Light* Mainlight = nullptr;
    std::string Menuaudio, Upgradeaudio, Popupaudio;

    bool TapPageActive = false;
    bool MenuPageActive = false;
    bool SettingsPageActive = false;
    bool Upgradeactive = false;

    eng::Canvas* MenuPage = nullptr;
    eng::Canvas* TapPage = nullptr;
    eng::Canvas* SettingsPage = nullptr;
    eng::Canvas* BlackCanvasBG = nullptr;
    eng::Canvas* Upgradepage = nullptr;

    eng::SceneObject* taptoplay = nullptr;
    eng::SceneObject* Blackbg = nullptr;
    eng::SceneObject* MenutopStrip = nullptr;
    eng::SceneObject* MenuDownstrip = nullptr;
    eng::SceneObject* Menucointext = nullptr;
    eng::SceneObject* Menusettings = nullptr;
    eng::SceneObject* MenuStart = nullptr;
    eng::SceneObject* MenuMore = nullptr;

    // The settings page, in the order it builds up.
    eng::SceneObject* settingsbg = nullptr;
    eng::SceneObject* settingshighgreen = nullptr;
    eng::SceneObject* settingsmidgray = nullptr;
    eng::SceneObject* settingslowgray = nullptr;
    eng::SceneObject* soundongreen = nullptr;
    eng::SceneObject* soundoffgray = nullptr;
    eng::SceneObject* Settingsclose = nullptr;
    eng::SceneObject* title = nullptr;
    eng::SceneObject* graphicstext = nullptr;
    eng::SceneObject* soundtext = nullptr;

    // The garage page.
    eng::SceneObject* Upgradeback = nullptr;
    eng::SceneObject* Cardetails = nullptr;
    eng::SceneObject* Equip = nullptr;
    eng::SceneObject* Nextcar = nullptr;
    eng::SceneObject* Prevcar = nullptr;

    eng::Label* Totalscore = nullptr;

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// Tap page -> menu page.
    void MenuIn();
    /// Sends the menu page's settings and start buttons away (the menu page stays).
    void Menuout();
    /// Menu page -> settings page, and back.
    void Settingsin();
    void Settingsout();
    /// Menu page -> garage page; garage page -> tap page state.
    void Upgradein();
    void upgradeout();
    void More();
    /// Opens the garage after a failed level (scheduled 0.01 s after the scene starts).
    void Fromlvlfail();
    /// Counts an entry to the menu page or the garage.
    void Menucount();
    /// The press animation of a button's object.
    void callButtonAnim(eng::SceneObject* obj);

  private:
    void Popupsound();
    /// Plays CLIP as the menu's music from its beginning at VOLUME.
    void playMusic(const std::string& clip, float volume);

    AlphaScript* Tapfade = nullptr;
    AlphaScript* BlackScreenBG = nullptr;
    eng::AudioSource* audioSource = nullptr;
    eng::AudioSource* Popaudio = nullptr;
    eng::Vec3 scaleValue{1, 1, 1};
    eng::Vec3 newScaleValue{1, 1, 1};
};

} // namespace curbside
