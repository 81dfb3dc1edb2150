// The level's contact sensors. crash (on the player's car) counts obstacle hits down from 3;
// the third fails the level. WrongParking (on the spot's back trigger) takes the car's back
// marker and its wrong-way collider.
#pragma once

#include "engine/core/component.h"

namespace curbside {

class crash : public eng::Component {
  public:
    static inline float crashcount = 3;
    static inline bool LevelFail = false;

    void bindOperations(eng::OperationTable& ops) override;
    void start() override;
    void onCollisionEnter(const eng::Contact& other) override;
    void helpout();
};

class WrongParking : public eng::Component {
  public:
    void onTriggerEnter(const eng::Contact& other) override;
};

/// Shakes the main camera briefly after a vibration when no gamepad can rumble.
class ScreenShake : public eng::Component {
  public:
    float strength = 0.25f; ///< metres at the start of a shake
    float seconds = 0.3f;
    void bindFields(eng::FieldBinder& b) override;
    void start() override;
    void lateUpdate() override;

  private:
    int m_seen = 0;
    float m_left = 0;
    unsigned m_frame = 0;
};

} // namespace curbside
