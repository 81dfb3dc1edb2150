// Menucamrotate: the menu camera circles the car on display about the world's vertical axis,
// slowly by itself and by horizontal dragging; after a drag it coasts on in the drag's
// direction. Every amount is per frame, whatever the frame time. It takes every drag, also
// one that starts on a button.
#pragma once

#include "engine/core/component.h"

namespace curbside {

class Menucamrotate : public eng::Component {
  public:
    eng::SceneObject* target = nullptr; ///< the point orbited (the car on display)

    void bindFields(eng::FieldBinder& b) override;
    void update() override;

    float turnAmount() const { return f_difX; }
    float direction() const { return i_direction; }

  private:
    /// Turns the camera object round the target's world position by DEGREES about world up.
    void turn(float degrees);

    float f_lastX = 0;        ///< the previous dragged frame's movement, negated
    float f_difX = 0.5f;      ///< the current turn amount (degrees)
    float i_direction = 0.2f; ///< sign and factor of the coasting turn
};

} // namespace curbside
