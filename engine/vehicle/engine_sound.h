// EngineSound: the car's engine hum. It plays a looped clip on the car's
// AudioSource (added when the object has none) while the CarController on this
// object or a parent has its engine running, at a pitch that rises from idle
// with the car's speed; silent when the engine is off.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

class AudioSource;
class CarController;

class EngineSound : public Component {
  public:
    std::string clip = "engine_loop";
    float volume = 0.5f;
    float idlePitch = 0.8f; ///< running and standing still
    float topPitch = 2.0f;  ///< at the car's top speed

    void bindFields(FieldBinder& b) override {
        b.field("clip", clip);
        b.field("volume", volume);
        b.field("idlePitch", idlePitch);
        b.field("topPitch", topPitch);
    }
    void start() override;
    void onEnable() override { m_playing = false; }
    void update() override;

    /// The pitch for a car going SPEEDMS (m/s) with top speed MAXSPEED.
    float pitchFor(float speedMs, float maxSpeed) const;
    AudioSource* source() const { return m_source; }

  private:
    AudioSource* m_source = nullptr;
    CarController* m_car = nullptr;
    bool m_playing = false; ///< play() was called and not yet stopped
};

} // namespace eng
