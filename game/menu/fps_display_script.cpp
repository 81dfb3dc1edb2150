/*
 * Counts update() calls against scene time and gives out the finished count both as a label and as
 * inspection text; both read lastFPS, which stays 0 until the first window closes.
 */
#include "game/menu/fps_display_script.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/object_state.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"

namespace curbside {

ENG_REGISTER_COMPONENT(FPSDisplayScript);

void FPSDisplayScript::bindFields(eng::FieldBinder& b) {
    b.field("textColor", textColor);
    b.field("textSize", textSize);
    b.field("shown", shown);
}

void FPSDisplayScript::start() {
    timeA = static_cast<float>(eng::Runtime::get().time().timeSinceSceneLoad());
}

void FPSDisplayScript::update() {
    if (eng::Input::keyDown("F3")) shown = !shown;
    double now = eng::Runtime::get().time().timeSinceSceneLoad();
    fps += 1;
    // The frame that passes the second is still counted, and the next window starts from it:
    // updates at 0.3, 0.6, 0.9 and 1.2 s give 4.
    if (now - timeA > 1.0f) {
        lastFPS = fps;
        timeA = static_cast<float>(now);
        fps = 0;
    }
}

void FPSDisplayScript::onGui() {
    if (shown) eng::Gui::label(450, 5, 50, 50, std::to_string(lastFPS), textColor, textSize);
}

void FPSDisplayScript::inspect(eng::ObjectState& s) const {
    s.text = std::to_string(lastFPS);
}

} // namespace curbside
