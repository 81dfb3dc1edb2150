// CameraManager: switches the view between an orbit camera circling the target car (change
// counter 0 while the game has not started driving) and a chase camera behind it (counter 5).
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

class CameraManager : public Component {
  public:
    SceneObject* target = nullptr;  ///< the car the cameras look at
    int changeCounter = 0;
    /// Whether the orbit camera may be offered (the game's "driving started" flag reversed).
    static inline bool orbitAllowed = true;
    /// The orbit camera's distance behind the car along its view axis (negative: behind).
    static inline float orbitDistance = -12;

    static CameraManager* current();
    /// Applies changeCounter: 0 (and orbitAllowed) orbit, 5 chase.
    void ChangeCamera();
    bool orbiting() const { return m_mode == 0; }

    void bindFields(FieldBinder& b) override {
        b.field("target", target);
        b.field("changeCounter", changeCounter);
    }

  protected:
    int m_mode = 0; ///< 0 orbit, 5 chase
};

} // namespace eng
