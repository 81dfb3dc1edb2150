// SpotPointer: when the parking spot is out of view, an arrow at the edge of the screen points
// the way to it, with the distance from the car in metres. It hides while the spot is in
// view, before the drive starts and once the level has ended.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Label;
}

namespace curbside {

class SpotPointer : public eng::Component {
  public:
    eng::SceneObject* Pointer = nullptr; ///< the arrow (its sprite points up)
    eng::Label* PointerLabel = nullptr;  ///< the distance

    /// Where the arrow goes for a spot at TARGET_CS in the camera's frame (x right, y up, z
    /// ahead) seen with a vertical field of view FOVDEG at ASPECT: nothing while the spot is
    /// in view, else the arrow's UI position (origin at the screen centre, 1280 x 720 units)
    /// and its turn in degrees (counter-clockwise from pointing up).
    struct Placement {
        eng::Vec2 position_ui;
        float turnDeg = 0;
    };
    static std::optional<Placement> placeFor(eng::Vec3 target_cs, float fovDeg, float aspect);

    void bindFields(eng::FieldBinder& b) override;
    void lateUpdate() override;
};

} // namespace curbside
