// The level's contact sensors. crash (on the player's car) counts obstacle hits down from 3;
// the third fails the level. A bump that bounces back onto the same obstacle is still one hit:
// an obstacle counts again only once the car has been clear of it for a full second (another
// obstacle counts at once). WrongParking (on the spot's back trigger) takes the car's back
// marker and its wrong-way collider, and the back marker leaving it.
#pragma once

#include <map>
#include <set>

#include "engine/core/component.h"

namespace curbside {

class crash : public eng::Component {
  public:
    static inline float crashcount = 3;
    static inline bool LevelFail = false;

    void bindOperations(eng::OperationTable& ops) override;
    void start() override;
    void onCollisionEnter(const eng::Contact& other) override;
    void onCollisionExit(const eng::Contact& other) override;
    void helpout();

    /// Game seconds the car must be clear of an obstacle before touching it counts again.
    static constexpr double kClearSeconds = 1.0;

  private:
    /// True when touching obstacle O now is a new hit (and notes the touch).
    bool newHit(const eng::SceneObject* o);
    std::set<const eng::SceneObject*> m_touching;           ///< obstacles touching the car now
    std::map<const eng::SceneObject*, double> m_clearSince; ///< game time each came clear
};

class WrongParking : public eng::Component {
  public:
    void onTriggerEnter(const eng::Contact& other) override;
    void onTriggerExit(const eng::Contact& other) override;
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
