// ReversingGuides: while the car reverses, two lines on the road behind it show where its
// corners will go for the current steering, green near the bumper, yellow and then red
// further back, with cross bars each metre. Twelve small flat quads, made once.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace eng {
class CarController;
class MeshRenderer;
} // namespace eng

namespace curbside {

class ReversingGuides : public eng::Component {
  public:
    static constexpr float kLength = 3.5f; ///< m of path shown behind the bumper
    static constexpr int kSegments = 5;    ///< per line

    /// The lines are on the road.
    bool shown() const { return m_shown; }
    /// A point of the predicted path: the rear bumper's corner on side SIDE (-1 left, 1 right,
    /// 0 the middle) after reversing S metres with the front wheels at STEERDEG (right positive),
    /// in the car's frame (x right, z forward, metres from the chassis centre).
    static eng::Vec3 pathPoint_cs(const eng::CarController& car, float steerDeg, float s, float side);

    void start() override;
    void lateUpdate() override;

  private:
    void place(const eng::CarController& car);
    std::vector<eng::MeshRenderer*> m_quads;
    eng::SceneObject* m_root = nullptr;
    bool m_shown = false;
};

} // namespace curbside
