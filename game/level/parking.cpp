/*
 * Drives a parking attempt with two loops: update counts frames while both markers are in place,
 * and TimeDecrease with fortimedown ticks the clock about once a second. They meet in parkcount,
 * which holds the clock while it is above 0, and in nextlvl, crashretrylvl and timeretrylvl, which
 * stop the clock for good. Trigger contacts set or clear the markers and cancel a count. Each
 * ending sets its flag first and then brings up lvlcomplete, at once for a time-out and through
 * delayed calls for a crash or a parked car.
 */
#include "game/level/parking.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/delayed_call.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/vehicle/camera_manager.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/dashboard.h"
#include "game/level/car_change.h"
#include "game/level/citylevels.h"
#include "game/level/crash.h"
#include "game/level/level_table.h"
#include "game/menu/menu.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"
#include "game/startup/startapp.h"

namespace curbside {

ENG_REGISTER_COMPONENT(Parking);

namespace {
eng::Tweener& tweens() {
    return eng::Runtime::get().tweener();
}
eng::CarController* car() {
    return eng::CarController::current();
}

void closeTutorial() {
    if (tutorialPending()) prefs().setString(GameEnum::tutorialmode, "true");
}

void playOnce(const std::string& clip, float volume) {
    if (Citylevels::mee && Citylevels::mee->audioSource)
        Citylevels::mee->audioSource->playOneShot(clip, volume);
}
} // namespace

void Parking::bindFields(eng::FieldBinder& b) {
    b.requireReferences(); // the component uses its references unchecked
    b.field("Countdowntime", Countdowntime);
    b.field("ReverseParking", ReverseParking);
    b.field("waitdotbg", waitdotbg);
    b.field("waitdots", waitdots);
    b.field("waittext", waittext);
    b.field("donedots", donedots);
    b.field("donebg", donebg);
    b.field("donemark", donemark);
    b.field("lvlcomplete", lvlcomplete);
    b.numbered("Help", Help, 1, 9);
    b.field("waitcanvas", waitcanvas);
    b.field("parkdonecanvas", parkdonecanvas);
    b.field("ParkingHelp", ParkingHelp);
    b.field("Helpblackbg", Helpblackbg);
    b.field("ingamelight", ingamelight);
}

// The delayed calls below name their method by these strings, so a renamed operation has to change
// in both places.
void Parking::bindOperations(eng::OperationTable& ops) {
    ops.add("Helpout", [this] { Helpout(); });
    ops.add("TimeDecrease", [this] { TimeDecrease(); });
    ops.add("fortimedown", [this] { fortimedown(); });
    ops.add("greenparks", [this] { greenparks(); });
    ops.add("doneparkset", [this] { doneparkset(); });
    ops.add("lvlfailpage", [this] { lvlfailpage(); });
}

// Clears the shared pointer only if it is still this object's, so a Parking that started later
// keeps its own.
void Parking::onDestroy() {
    if (mee == this) mee = nullptr;
}

void Parking::paintSpot(const char* name) {
    if (!parkpoint) return;
    if (auto* r = parkpoint->getComponent<eng::MeshRenderer>()) r->setTexture(name);
}

void Parking::start() {
    mee = this;
    parkcount = 0;
    dotrotatespeed = 0;
    fronthit = backhit = false;
    // parked is static and outlives the component, so a win in the previous level has to be
    // cleared here.
    parked = false;
    parkpoint = eng::Runtime::get().find("Parkplace");
    // Remembers the spot's look before anything is painted over it; markerLeft puts it back when a
    // count is broken off.
    if (auto* r = parkpoint ? parkpoint->getComponent<eng::MeshRenderer>() : nullptr)
        m_spotTexture = r->texture();
    lvlcomplete->setActive(false);
    ingamelight->intensity = 0.9f;
    waitcanvas->setEnabled(false);
    parkdonecanvas->setEnabled(false);
    // The tutorial returns before HelpIn, so its 45 seconds are not replaced by the level's
    // countdown, and the clock waits 5 seconds instead of 0.8.
    if (tutorialPending()) {
        ParkingHelp->setEnabled(true);
        Helpblackbg->setEnabled(true);
        Countdowntime = 45;
        eng::DelayedCall::invoke(*this, "Helpout", 10.0f);
        eng::DelayedCall::invoke(*this, "TimeDecrease", 5.0f);
        return;
    }
    ParkingHelp->setEnabled(false);
    Helpblackbg->setEnabled(false);
    if (car()) car()->steeringWheelControl = false;
    if (Menu::mee && Menu::mee->Stagepopup) return; // the stage page is open
    // Must come before the first TimeDecrease, since it loads the level's countdown.
    HelpIn();
    if (car()) car()->steeringWheelControl = true;
    eng::DelayedCall::invoke(*this, "TimeDecrease", 0.8f);
}

void Parking::HelpIn() {
    int L = Citylevels::currentLevel();
    auto tweenIn = [&](eng::SceneObject* o) {
        if (o) tweens().scaleXY(*o, {0.8f, 0.8f}, 0.5f).setDelay(0.1f).setEase("easeOutExpo");
        // Runs even when the help object is null, because Helpout also turns off the two tutorial
        // canvases.
        eng::DelayedCall::invoke(*this, "Helpout", 3.0f);
    };
    if (L == 4 || L == 5 || L == 15)
        tweenIn(Help[6]);
    else if (L >= 1 && L <= 14)
        tweenIn(Help[7]);
    if (auto seconds = countdownSeconds(L)) Countdowntime = *seconds; // above 15: the authored value
}

void Parking::Helpout() {
    ParkingHelp->setEnabled(false);
    Helpblackbg->setEnabled(false);
    // Shrinks both hints, so it need not know which one HelpIn chose.
    for (eng::SceneObject* o : {Help[6], Help[7]})
        if (o) tweens().scaleXY(*o, {0, 0}, 0.5f).setDelay(0.1f).setEase("easeInExpo");
}

void Parking::update() {
    // The dots turn by one step per frame, so their speed follows the frame rate.
    ++dotrotatespeed;
    eng::Quat spin = eng::Quat::fromEuler({0, 0, static_cast<float>(-dotrotatespeed)});
    if (waitdots) waitdots->setRotation(spin);
    if (donedots) donedots->setRotation(spin);

    // The failure flags are tested here so that a car already in place cannot still win after a
    // crash or a time-out.
    if (fronthit && backhit && !parked && !crashretrylvl && !timeretrylvl) {
        paintSpot("bluepark");
        ++parkcount;
        ingamelight->intensity = 0.6f;
        waitcanvas->setEnabled(true);
    }
    // Frames 1 to 50 only count; the 51st ends the level. Setting parked stops the block above
    // from counting again, so this runs once.
    if (parkcount > 50) {
        parkcount = 0;
        parked = true;
        m_ended = true;
        if (car()) car()->engineRunning = false;
        parkdonecanvas->setEnabled(true);
        // parkcount is back at 0 and no longer holds the clock, so this flag has to.
        nextlvl = true;
        playOnce(Citylevels::mee ? Citylevels::mee->Popupaudio : "", 0.7f);
        auto& tw = tweens();
        tw.scaleFrom(*donebg, {0, 0, donebg->localScale().z}, 0.5f).setDelay(0.1f).setEase("easeOutExpo");
        tw.scaleFrom(*donedots, {0, 0, donedots->localScale().z}, 0.5f).setDelay(0.1f).setEase("easeOutExpo");
        tw.scaleFrom(*donemark, {0, 0, donemark->localScale().z}, 0.5f).setDelay(0.3f).setEase("easeOutExpo");
        for (eng::SceneObject* o : {waitdotbg, waitdots, waittext})
            tw.scaleXY(*o, {0, 0}, 0.5f).setDelay(0.01f).setEase("easeInExpo");
        ingamelight->intensity = 0.2f;
        eng::DelayedCall::invoke(*this, "greenparks", 0.1f);
        eng::DelayedCall::invoke(*this, "doneparkset", 2.0f);
    }
    // The flag is cleared below, so one crash schedules one fail page. crashretrylvl is set now,
    // not with the page, to stop the clock and the count during the one-second wait.
    if (crash::LevelFail) {
        if (car()) {
            car()->engineRunning = false;
            car()->steeringWheelControl = false;
        }
        eng::DelayedCall::invoke(*this, "lvlfailpage", 1.0f);
        crashretrylvl = true;
        m_ended = true;
        crash::LevelFail = false;
    }
}

void Parking::onTriggerEnter(const eng::Contact& other) {
    if (other.otherName == "front") {
        fronthit = true;
    } else if (other.otherName == "frontwrong") {
        // The yellow stays after the car leaves, because markerLeft returns early at count 0.
        // LevelMessages reads this texture for its wrong-way hint.
        paintSpot("yellowpark");
        fronthit = false;
        parkcount = 0;
        ingamelight->intensity = 0.9f;
        waitcanvas->setEnabled(false);
    }
}

void Parking::onTriggerExit(const eng::Contact& other) {
    if (other.otherName == "front") markerLeft(fronthit);
}

void Parking::markerLeft(bool& marker) {
    marker = false;
    // The marker is already cleared, but an ended level keeps its look, and at count 0 there is
    // nothing to undo. Leaving at count 30 goes on below, and the next attempt counts from 1
    // again.
    if (parkcount == 0 || parked || crashretrylvl || timeretrylvl) return;
    parkcount = 0;
    if (!m_spotTexture.empty()) paintSpot(m_spotTexture.c_str());
    ingamelight->intensity = 0.9f;
    waitcanvas->setEnabled(false);
}

void Parking::TimeDecrease() {
    // A held tick changes nothing but still schedules the next one, so the clock resumes by itself
    // when a count is broken off.
    if (!nextlvl && !crashretrylvl && !timeretrylvl && parkcount == 0) {
        if (Countdowntime > 0) {
            Countdowntime -= 1;
            if (auto* d = eng::Dashboard::current(); d && d->timeLabel)
                d->timeLabel->text = std::to_string(static_cast<int>(Countdowntime));
        } else {
            // Reached one tick after the label shows 0: a clock of 45 needs 45 ticks to get to 0
            // and fails on the 46th.
            timeretrylvl = true;
            m_ended = true;
            Timelvlfail();
        }
        // Sits inside the held block, so a count begun at 10 does not repeat the warning. The
        // exact comparison relies on a whole-number countdown.
        if (Countdowntime == 10) {
            eng::Runtime::get().console().log("Over");
            playOnce(Citylevels::mee ? Citylevels::mee->Hintaudio : "", 0.7f);
            if (Help[9]) tweens().scaleXY(*Help[9], {0.8f, 0.8f}, 0.5f).setDelay(0.1f).setEase("easeOutExpo");
        }
    }
    eng::DelayedCall::invoke(*this, "fortimedown", 1.0f);
}

void Parking::fortimedown() {
    TimeDecrease();
}

void Parking::orbitView(float distance) {
    CarChange::GameStart = false;
    eng::CameraManager::orbitAllowed = true;
    eng::CameraManager::orbitDistance = distance;
    if (auto* cm = eng::CameraManager::current()) {
        // Reset before ChangeCamera, so the switch starts from the same counter whichever view was
        // in use.
        cm->changeCounter = 0;
        cm->ChangeCamera();
    }
}

void Parking::Timelvlfail() {
    if (Help[9]) tweens().scaleXY(*Help[9], {0, 0}, 0.5f).setDelay(0.1f).setEase("easeInExpo");
    closeTutorial();
    if (car()) {
        car()->engineRunning = false;
        car()->steeringWheelControl = false;
    }
    lvlcomplete->setActive(true);
    orbitView(-12);
}

void Parking::lvlfailpage() {
    closeTutorial();
    // Cannot set off the time-out as well, because crashretrylvl already keeps TimeDecrease from
    // acting.
    Countdowntime = 0;
    lvlcomplete->setActive(true);
    orbitView(-12);
}

void Parking::greenparks() {
    if (Help[9]) tweens().scaleXY(*Help[9], {0, 0}, 0.5f).setDelay(0.1f).setEase("easeInExpo");
    closeTutorial();
    if (car()) car()->steeringWheelControl = false;
    orbitView(-10);
    parkcount = 0;
    paintSpot("greenpark");
    // Level progress.
    int stored = prefs().getInt(GameEnum::levelnumber);
    if (stored == 1 && !startapp::frommenuscene) return; // the first-run road
    if (!Menu::mee) return;
    // A reference, so the additions below change the menu's own current level.
    int& L = Menu::mee->currentlevel;
    // Stored progress moves only when the newest level is won. With 4 stored, winning 4 makes both
    // 5; replaying 2 moves the current level to 3 and leaves 4 stored. Winning 15 can give 16, and
    // from there nothing advances.
    if (L <= 15 && L == stored) {
        L += 1;
        prefs().setInt(GameEnum::levelnumber, L);
    } else if (L <= 15) {
        L += 1;
    }
}

void Parking::doneparkset() {
    // Runs 2 seconds after the win, leaving the done mark time to be seen before the ending page
    // comes up.
    for (eng::SceneObject* o : {donebg, donedots, donemark})
        tweens().scaleXY(*o, {0, 0}, 0.5f).setDelay(0.1f).setEase("easeInExpo");
    lvlcomplete->setActive(true);
}

} // namespace curbside
