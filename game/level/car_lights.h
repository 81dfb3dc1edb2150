// CarLights: the player car's lamps follow its driving. The tail lights burn brighter while the
// car brakes (the pedal held against its motion, or the handbrake), and the reversing lamps
// light white while it backs up. In a district dark enough for headlights the car throws a pool
// of light on the road ahead: one flat see-through quad with a two-beam gradient, kept level on
// the road under the nose however the body pitches or rolls, so it costs one small draw and no
// light of the renderer's. It only reads the car controller on the same object and changes the
// glow of the lamp parts named in the car's model.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class CarController;
class MeshRenderer;
class SceneObject;
} // namespace eng

namespace curbside {

/// What the rear lamps show.
enum class RearLamps { Running, Braking, Reversing };

/// The lamps for a car moving at FORWARDSPEED m/s (negative backwards) with THROTTLE -1..1
/// (negative is the brake, then reverse) and the handbrake.
RearLamps rearLampsFor(float forwardSpeed, float throttle, bool handbrake);

/// Where the headlight pool lies for a car at POSITION turned by ROTATION: the car's heading
/// alone (its pitch and roll dropped), OFFSET (across, height, ahead in the car's frame) from
/// the car's origin, and the quad turned face-up along that heading.
void headlightPoolPose(eng::Vec3 position, eng::Quat rotation, eng::Vec3 offset, eng::Vec3& poolPosition,
                       eng::Quat& poolRotation);

class CarLights : public eng::Component {
  public:
    eng::Color tailGlow{0.45f, 0.03f, 0.03f, 1};
    eng::Color brakeGlow{1.0f, 0.08f, 0.06f, 1};
    eng::Color reverseGlow{0.9f, 0.9f, 0.86f, 1};
    /// The headlight pool: its centre from the car's origin (across, height of the road a few
    /// centimetres up, ahead), its size on the road (across, along; 0 for none) and its tint.
    eng::Vec3 poolOffset{0, -0.6f, 6.5f};
    eng::Vec2 poolSize{0, 0};
    eng::Color poolColor{1, 0.94f, 0.8f, 0.8f};

    void bindFields(eng::FieldBinder& b) override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

    /// The pool object while the car has one (made at start, outside the car's own parts).
    eng::SceneObject* headlightPool() const { return m_pool; }

  private:
    void placePool();

    eng::CarController* m_car = nullptr;
    eng::MeshRenderer* m_tail[2] = {nullptr, nullptr};
    eng::MeshRenderer* m_reverse[2] = {nullptr, nullptr};
    eng::SceneObject* m_pool = nullptr;
};

} // namespace curbside
