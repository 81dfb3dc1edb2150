// CarLights: the player car's rear lamps follow its driving. The tail lights burn brighter
// while the car brakes (the pedal held against its motion, or the handbrake), and the
// reversing lamps light white while it backs up. It only reads the car controller on the
// same object and changes the glow of the lamp parts named in the car's model.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class CarController;
class MeshRenderer;
} // namespace eng

namespace curbside {

/// What the rear lamps show.
enum class RearLamps { Running, Braking, Reversing };

/// The lamps for a car moving at FORWARDSPEED m/s (negative backwards) with THROTTLE -1..1
/// (negative is the brake, then reverse) and the handbrake.
RearLamps rearLampsFor(float forwardSpeed, float throttle, bool handbrake);

class CarLights : public eng::Component {
  public:
    eng::Color tailGlow{0.45f, 0.03f, 0.03f, 1};
    eng::Color brakeGlow{1.0f, 0.08f, 0.06f, 1};
    eng::Color reverseGlow{0.9f, 0.9f, 0.86f, 1};

    void bindFields(eng::FieldBinder& b) override;
    void start() override;
    void update() override;

  private:
    eng::CarController* m_car = nullptr;
    eng::MeshRenderer* m_tail[2] = {nullptr, nullptr};
    eng::MeshRenderer* m_reverse[2] = {nullptr, nullptr};
};

} // namespace curbside
