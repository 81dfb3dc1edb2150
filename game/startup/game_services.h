// Short ways for the game's components to reach what every screen uses: the saved game, the
// tutorial state, the advert facade and the scene loader.
#pragma once

#include <string>

namespace eng {
class PreferenceStore;
}

namespace curbside {

/// The player's preference store.
eng::PreferenceStore& prefs();
/// "tutorialmode" is "false": the first-run level is still pending.
bool tutorialPending();
/// "tutorialmode" is "true". (A missing key is neither.)
bool tutorialDone();
/// Asks the advert facade for PLACEMENT, when the facade exists.
void showAd(const char* placement);
/// Asks the scene loader for scene NAME (it replaces the running one after this frame).
void loadScene(const std::string& name);

} // namespace curbside
