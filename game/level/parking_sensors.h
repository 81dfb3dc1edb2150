// ParkingSensors: the car's front and rear parking sensors. When an obstacle is within 1.5 m
// of a bumper they beep, faster as it gets closer (a steady run of beeps under 0.3 m), and a
// small bar for the front and one for the rear shows the distance, green to red. They are
// silent at speed, while the game is paused and once the level has ended.
#pragma once

#include <optional>

#include "engine/core/component.h"

namespace eng {
class Image;
class Label;
class CarController;
} // namespace eng

namespace curbside {

class ParkingSensors : public eng::Component {
  public:
    static constexpr float kRange = 1.5f;      ///< m from the bumper
    static constexpr float kQuietSpeed = 3.0f; ///< m/s: above it the sensors are off

    eng::SceneObject* SensorPanel = nullptr; ///< holds both bars; shown while a sensor sees something
    eng::Image* FrontBar = nullptr;
    eng::Image* RearBar = nullptr;
    eng::Label* FrontLabel = nullptr;
    eng::Label* RearLabel = nullptr;
    std::string Beep = "sfx_sensor";

    /// The nearest obstacle ahead of the front bumper / behind the rear one (m), when within range.
    std::optional<float> front() const { return m_front; }
    std::optional<float> rear() const { return m_rear; }
    /// Beeps played since the scene started.
    int beeps() const { return m_beeps; }
    /// Seconds between beeps for an obstacle D metres away.
    static float beepInterval(float d);

    void bindFields(eng::FieldBinder& b) override;
    void update() override;

  private:
    std::optional<float> sense(const eng::CarController& car, bool ahead) const;
    void showBar(eng::Image* bar, eng::Label* label, std::optional<float> d);
    std::optional<float> m_front, m_rear;
    float m_sinceBeep = 1e9f;
    int m_beeps = 0;
};

} // namespace curbside
