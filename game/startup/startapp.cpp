/*
 * Runs once when the start scene wakes: requests the next scene from the stored tutorial flag,
 * then fills in the saved state and puts the saved volumes on the audio buses. Both branches only
 * request a scene, so the set-up after them still runs in the same call.
 */
#include "game/startup/startapp.h"

#include "engine/core/component_registry.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "game/startup/game_enum.h"
#include "game/startup/saved_state.h"
#include "game/startup/sound_mix.h"

namespace curbside {

ENG_REGISTER_COMPONENT(startapp);

void startapp::awake() {
    auto& rt = eng::Runtime::get();
    auto& prefs = rt.prefs();
    ScreenSleep::keepAwake = true;
    if (ScreenSleep::apply) ScreenSleep::apply(true);
    frommenuscene = false;
    // The default has to be stored before the comparison below: a store without the key then reads
    // "false" and takes the first-run road.
    if (!prefs.hasKey(GameEnum::tutorialmode)) prefs.setString(GameEnum::tutorialmode, "false");
    if (prefs.getString(GameEnum::tutorialmode) == "false") {
        // The request takes effect after this frame, so the values below are seen by it.
        rt.sceneLoader().load("Loading");
        LoadLevel = "CityGame";
        prefs.setInt(GameEnum::levelnumber, 1);
    } else {
        rt.sceneLoader().load("Menu");
        rt.console().log(std::to_string(prefs.getInt(GameEnum::levelnumber)));
    }
    initialiseSavedState(prefs);
    applySoundMix();
}

} // namespace curbside
