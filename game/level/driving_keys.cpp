/*
 * Polls the keys each frame and passes them on to the pause page, the camera manager and the saved
 * view. levelRunning is the shared guard for pausing and restarting, while the view changes
 * without it. The view is loaded from the preferences at start and written back on each change.
 */
#include "game/level/driving_keys.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/quit_request.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/vehicle/camera_manager.h"
#include "engine/vehicle/camera_views.h"
#include "game/level/parking.h"
#include "game/level/pause.h"
#include "game/menu/menu.h"
#include "game/startup/game_services.h"

namespace curbside {

ENG_REGISTER_COMPONENT(DrivingKeys);

void DrivingKeys::bindOperations(eng::OperationTable& ops) {
    ops.add("nextview", [this] { nextview(); });
    ops.add("quitgame", [this] { quitgame(); });
}

void DrivingKeys::start() {
    // The clamp keeps a saved value outside the known views from reaching the camera: -1 becomes
    // 0.
    int saved = std::clamp(prefs().getInt(kCameraViewKey), 0, eng::kCameraViewCount - 1);
    if (auto* cm = eng::CameraManager::current()) cm->view = saved;
}

bool DrivingKeys::levelRunning() const {
    if (!tutorialDone() || !Menu::mee || Menu::mee->Stagepopup) return false;
    const Parking* p = Parking::mee;
    return p && !p->nextlvl && !p->crashretrylvl && !p->timeretrylvl && !Parking::parked;
}

void DrivingKeys::togglePause() {
    pause* pg = pause::mee;
    if (!pg || !pg->pausepage) return;
    // Resuming is not guarded by levelRunning, so an open pause page can be closed in any state.
    if (pg->pausepage->enabled())
        pg->pauseout();
    else if (levelRunning())
        pg->pausein();
}

void DrivingKeys::restart() {
    if (pause::mee && levelRunning()) pause::mee->Pausereset();
}

void DrivingKeys::nextview() {
    auto* cm = eng::CameraManager::current();
    int view = eng::nextCameraView(cm ? cm->view : prefs().getInt(kCameraViewKey));
    if (cm) cm->view = view;
    prefs().setInt(kCameraViewKey, view);
}

void DrivingKeys::quitgame() {
    eng::QuitRequest::request();
}

void DrivingKeys::update() {
    using eng::Input;
    // The keys are joined in one condition, so Escape and P pressed in the same frame toggle once.
    if (Input::keyDown("Escape") || Input::keyDown("P") || Input::keyDown("Gamepad start")) togglePause();
    if (Input::keyDown("R")) restart();
    if (Input::keyDown("C") || Input::keyDown("Gamepad y")) nextview();
}

} // namespace curbside
