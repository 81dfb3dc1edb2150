#include "game/level/pause.h"

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/parking.h"
#include "game/menu/alpha_script.h"
#include "game/menu/menu.h"
#include "game/replay/attempt_replay.h"
#include "game/results/image_sprite_changelvlcomplete.h"
#include "game/results/levelcomplete.h"
#include "game/startup/game_configs.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"
#include "game/startup/saved_state.h"
#include "game/startup/startapp.h"

namespace curbside {

ENG_REGISTER_COMPONENT(pause);

namespace {
void fade(AlphaScript* f, float alpha, float time) {
    if (f) f->fadeTo(alpha, time);
}
void setSteering(bool on) {
    if (auto* car = eng::CarController::current()) car->steeringWheelControl = on;
}
} // namespace

void pause::bindFields(eng::FieldBinder& b) {
    b.requireReferences(); // the component uses its references unchecked
    b.field("pausepage", pausepage);
    b.field("Stagepage", Stagepage);
    b.field("PauseBTN", PauseBTN);
    b.field("pausebg", pausebg);
    b.field("pauseclose", pauseclose);
    b.field("pausehigh", pausehigh);
    b.field("pausemid", pausemid);
    b.field("pauselow", pauselow);
    b.field("pausesoundon", pausesoundon);
    b.field("pausesoundoff", pausesoundoff);
    b.field("pausehome", pausehome);
    b.field("pausereset", pausereset);
    b.field("StageBg", StageBg);
    b.field("Stagenumbg", Stagenumbg);
    b.field("Nextlvl", Nextlvl);
    b.field("Prevlvl", Prevlvl);
    b.field("Playgame", Playgame);
    b.field("Stagelabel", Stagelabel);
}

void pause::bindOperations(eng::OperationTable& ops) {
    ops.add("pausein", [this] { pausein(); });
    ops.add("pauseout", [this] { pauseout(); });
    ops.add("PauseHome", [this] { PauseHome(); });
    ops.add("Pausereset", [this] { Pausereset(); });
    ops.add("NextLvl", [this] { NextLvl(); });
    ops.add("PrevLvl", [this] { PrevLvl(); });
    ops.add("PlayGame", [this] { PlayGame(); });
}

void pause::onDestroy() {
    if (mee == this) mee = nullptr;
}

void pause::showStage() {
    Stagelabel->text = "PARKING  " + std::to_string(levelInPlay(Menu::mee->currentlevel));
}

void pause::start() {
    if (ImageSpriteChangelvlcomplete::myScript) ImageSpriteChangelvlcomplete::myScript->StartCheck();
    mee = this;
    pausepage->setEnabled(false);
    nextfade = Nextlvl->getComponent<AlphaScript>();
    prevfade = Prevlvl->getComponent<AlphaScript>();
    Pausebtnfade = PauseBTN->getComponent<AlphaScript>();
    if (!tutorialDone()) {
        fade(Pausebtnfade, 0.2f, 0.4f);
        return;
    }
    fade(Pausebtnfade, 0.5f, 0.6f);
    if (Menu::mee && Menu::mee->Stagepopup) {
        // After level 15 is won "LevelNumber" holds 16; the highest level to choose is 15.
        templvlnum = Menu::playableLevel(prefs().getInt(GameEnum::levelnumber));
        Stagepage->setEnabled(true);
        showStage();
        if (Menu::mee->currentlevel == templvlnum) fade(nextfade, 0.2f, 0.6f);
        // The step down is dimmed at level 1 as well, as a step to the end dims it: shown at
        // full strength it looked pressable and did nothing.
        if (Menu::mee->currentlevel == 1) fade(prevfade, 0.2f, 0.6f);
    }
}

namespace {
bool levelEnded() {
    return Parking::mee && Parking::mee->ended();
}
} // namespace

namespace {
/// A watcher's press in a replay: the replay's own pauses come from its tape (its timeline
/// has a pause of its own).
bool watcherOfReplay() {
    return AttemptReplay::mee && AttemptReplay::mee->watcherPress();
}
} // namespace

void pause::pausein() {
    // No pausing in the first-run level (no menu exists in that run), on the stage page, or
    // once the level has ended (the result page is up or on its way).
    if (!tutorialDone() || !Menu::mee || Menu::mee->Stagepopup || levelEnded() || watcherOfReplay()) return;
    showAd("pause");
    pausepage->setEnabled(true);
    eng::Runtime::get().time().timeScale = 0;
    setSteering(false);
}

void pause::pauseout() {
    if (watcherOfReplay()) return;
    pausepage->setEnabled(false);
    eng::Runtime::get().time().timeScale = 1;
    if (!levelEnded()) setSteering(true);
}

void pause::PauseHome() {
    showAd("pause");
    eng::Runtime::get().time().timeScale = 1;
    Levelcomplete::fromlvlfail = false;
    Levelcomplete::fromgame = true;
    startapp::LoadLevel = "Menu";
    loadScene("Loading");
}

void pause::Pausereset() {
    showAd("pause");
    eng::Runtime::get().time().timeScale = 1;
    startapp::LoadLevel = "CityGame";
    loadScene("Loading");
}

void pause::NextLvl() {
    if (!Menu::mee || !Stagepage->enabled()) return;
    int& L = Menu::mee->currentlevel;
    if (L != templvlnum) {
        L += 1;
        showStage();
        fade(prevfade, 1.0f, 0.4f);
    }
    if (L == templvlnum) fade(nextfade, 0.3f, 0.4f);
}

void pause::PrevLvl() {
    if (!Menu::mee || !Stagepage->enabled()) return;
    int& L = Menu::mee->currentlevel;
    if (L > 1) {
        L -= 1;
        showStage();
    }
    if (L < templvlnum) fade(nextfade, 1.0f, 0.4f);
    if (L == 1) fade(prevfade, 0.3f, 0.4f);
}

void pause::PlayGame() {
    if (!Menu::mee || !Stagepage->enabled()) return;
    showAd("levelselection");
    Menu::mee->Stagepopup = false;
    loadScene("CityGame");
}

} // namespace curbside
