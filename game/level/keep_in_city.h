// KeepInCity: on a player car. A car that still ends up below the road or outside the city
// (the walls and the continuous collision should make that impossible) is put back at the
// pose it had when the level started, on the next frame, so the level never has to time out
// with the car lost. Being put back is not a hit of its own.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace curbside {

class KeepInCity : public eng::Component {
  public:
    eng::Vec2 areaMin{-1e6f, -1e6f}; ///< the city's lowest world x and z the car may reach
    eng::Vec2 areaMax{1e6f, 1e6f};   ///< the highest
    float lowestY = -1e6f;           ///< a car whose origin is below this has fallen through

    void bindFields(eng::FieldBinder& b) override;
    void start() override;
    void update() override;

    /// True when a car at P is out of the world.
    bool outside(eng::Vec3 p) const;

  private:
    eng::Vec3 m_startPosition;
    eng::Quat m_startRotation;
};

} // namespace curbside
