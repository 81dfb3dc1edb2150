// startapp: the router of the scene "start". Keeps the screen awake, chooses between the
// first-run road (through "Loading" into level 1) and the menu, and initialises the saved game.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace curbside {

class startapp : public eng::Component {
  public:
    /// The scene the loading scene loads next.
    static inline std::string LoadLevel;
    /// True once the menu scene has started in this run.
    static inline bool frommenuscene = false;

    void awake() override;
};

/// Keeps the screen awake (set by the application to the window's screensaver control).
struct ScreenSleep {
    static inline std::function<void(bool keepAwake)> apply;
    static inline bool keepAwake = false;
};

} // namespace curbside
