// ShownResult: what a result screen showed (the text of every label, the picture of every
// image, which of its parts were shown) with the ending it stood for (the outcome, the time
// and hits left, where the car stood). A watched replay takes one before it starts and puts
// the screen back as it was when the replay ends or is left: the replay runs on copies of the
// saved game and the menu record, so its own result screen would not show the same figures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class SceneObject;
}

namespace curbside {

struct ShownResult {
    struct Part {
        std::string path; ///< the object's path in the level scene
        bool active = true;
        std::optional<std::string> text;   ///< a label's text
        std::optional<std::string> sprite; ///< an image's picture
    };
    std::vector<Part> parts;
    bool nextlvl = false, crashretrylvl = false, timeretrylvl = false, parked = false;
    float timeLeft = 0;
    float hitsLeft = 3;
    std::optional<eng::Vec3> carPosition;
    eng::Quat carRotation;

    /// The result screen SCREEN as it shows now, with the ending of the running level.
    static ShownResult take(eng::SceneObject& screen);

    /// Ends the running level the way this result stood for: the outcome flags, the time and
    /// hits left, the car stopped (where it stood, when known) and the orbiting view.
    void endLevel() const;
    /// Sets the outcome flags and the time and hits left the screen's buttons and share card read.
    void restoreFacts() const;
    /// Puts every part of the result screen back as it showed.
    void putBack() const;
};

} // namespace curbside
