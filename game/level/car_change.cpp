/*
 * Gets the chosen car ready and steps the level's intro through three stages: awake prepares the
 * cars, camrotation aims the camera 0.1 s later, and gamestart hands over to driving. The stages
 * share objects, the active cars found in awake, whose first entry is the car that is driven and
 * filmed. A second component on a car watches its speed and writes a new record to the preferences
 * in two steps, memory first and file later.
 */
#include "game/level/car_change.h"

#include "engine/core/component_registry.h"
#include "engine/core/delayed_call.h"
#include "engine/core/fields.h"
#include "engine/core/number_text.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/quality.h"
#include "engine/vehicle/camera_manager.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/dashboard.h"
#include "game/level/citylevels.h"
#include "game/level/level_table.h"
#include "game/menu/menu.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"
#include "game/startup/startapp.h"

namespace curbside {

ENG_REGISTER_COMPONENT(CarChange);
ENG_REGISTER_COMPONENT(TopSpeedRecord);

namespace {
bool firstRunRoad() {
    return tutorialPending() || !startapp::frommenuscene;
}
} // namespace

void CarChange::bindFields(eng::FieldBinder& b) {
    b.requireReferences(); // the component uses its references unchecked
    b.numbered("car", cars, 1, 10);
}

// The delayed calls below refer to these operations by name, so an entry renamed here must be
// renamed there too.
void CarChange::bindOperations(eng::OperationTable& ops) {
    ops.add("camrotation", [this] { camrotation(); });
    ops.add("gamestart", [this] { gamestart(); });
}

void CarChange::CarsChange() {
    int n = Menu::mee ? Menu::mee->currentvehicle : 0;
    if (n >= 1 && n <= 10 && cars[n]) cars[n]->setActive(true);
}

void CarChange::awake() {
    auto& rt = eng::Runtime::get();
    if (firstRunRoad()) {
        if (cars[1]) cars[1]->setActive(true);
        eng::Quality::setLevel(0);
    } else {
        CarsChange();
    }
    // GameStart is static and outlives the scene, so each load has to reset it.
    GameStart = false;
    eng::CameraManager::orbitAllowed = true;
    objects.clear();
    // Only cars that are already active are collected, which is why the chosen car is activated
    // first.
    for (int i = 1; i <= 10; ++i)
        if (cars[i] && cars[i]->activeInHierarchy() && cars[i]->getComponent<eng::CarController>())
            objects.push_back(cars[i]);
    bool placeByLevel = tutorialDone() && startapp::frommenuscene;
    for (eng::SceneObject* car : objects) {
        rt.console().log(eng::floatText(car->position().x) + "objects");
        if (!placeByLevel) continue;
        if (auto start = carStart(Citylevels::currentLevel()))
            car->teleport(start->position, eng::Quat::fromEuler({0, start->yaw, 0}));
    }
    for (eng::SceneObject* car : objects) {
        auto* c = car->getComponent<eng::CarController>();
        c->canControl = false;
        c->runEngineAtAwake = false;
        c->engineRunning = false;
    }
    // Only the first car gets its controls back; its engine stays off until gamestart.
    if (!objects.empty()) objects.front()->getComponent<eng::CarController>()->canControl = true;
    if (auto* cm = object().getComponent<eng::CameraManager>()) cm->setEnabled(true);
    eng::DelayedCall::invoke(*this, "camrotation", 0.1f);
}

void CarChange::camrotation() {
    auto* cm = object().getComponent<eng::CameraManager>();
    if (cm && !objects.empty()) cm->target = objects.front();
    if (cm) {
        cm->changeCounter = 0;
        cm->ChangeCamera();
    }
    // The tutorial holds the orbit for 10 s, otherwise it ends after 0.01 s. With the stage popup
    // up nothing is scheduled here, so the orbit goes on until gamestart is run another way.
    if (tutorialPending()) {
        eng::DelayedCall::invoke(*this, "gamestart", 10.0f);
    } else if (!(Menu::mee && Menu::mee->Stagepopup)) {
        eng::DelayedCall::invoke(*this, "gamestart", 0.01f);
    }
}

void CarChange::gamestart() {
    GameStart = true;
    eng::CameraManager::orbitAllowed = false;
    if (!objects.empty()) objects.front()->getComponent<eng::CarController>()->KillOrStartEngine();
    if (auto* cm = object().getComponent<eng::CameraManager>()) {
        cm->changeCounter = 5;
        cm->ChangeCamera();
    }
}

void TopSpeedRecord::update() {
    auto* car = object().getComponent<eng::CarController>();
    if (!car || !car->canControl || !eng::Dashboard::current()) return;
    float v = car->speed();
    auto& store = eng::Runtime::get().prefs();
    // From a savespeed of 0, speeds of 20, 30 and 28 in successive frames store the first two in
    // memory, and the third triggers one flush. An equal speed also counts as no longer rising.
    if (v > savespeed) {
        // Every read sees the new record at once; the file gets it once the speed stops
        // rising, not in each frame of the run-up.
        savespeed = v;
        store.setFloatLater(GameEnum::TopSpeed, v);
        m_unsaved = true;
    } else if (m_unsaved) {
        saveRecord();
    }
}

void TopSpeedRecord::onDisable() {
    if (m_unsaved) saveRecord();
}

void TopSpeedRecord::saveRecord() {
    m_unsaved = false;
    eng::Runtime::get().prefs().flush();
}

} // namespace curbside
