/*
 * Forwards to the runtime's preference store and scene loader and to the advert facade, looking
 * each up on every call and keeping nothing. Advert requests are dropped while no facade exists.
 */
#include "game/startup/game_services.h"

#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "game/startup/game_configs.h"
#include "game/startup/game_enum.h"

namespace curbside {

eng::PreferenceStore& prefs() { return eng::Runtime::get().prefs(); }
bool tutorialPending() { return prefs().getString(GameEnum::tutorialmode) == "false"; }
bool tutorialDone() { return prefs().getString(GameEnum::tutorialmode) == "true"; }

void showAd(const char* placement) {
    if (GameConfigs::mee) GameConfigs::mee->ShowAd(placement);
}

void loadScene(const std::string& name) { eng::Runtime::get().sceneLoader().load(name); }

} // namespace curbside
