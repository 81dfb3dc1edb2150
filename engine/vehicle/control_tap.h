// ControlTap: sees the controls a car is about to apply in one fixed step and may replace
// them. Recording an attempt here, where the car consumes its input, keeps a recording valid
// whichever device (keys, stick, touch, script) produced the input.
#pragma once

#include "engine/vehicle/car_controller.h"

namespace eng {

class ControlTap {
  public:
    virtual ~ControlTap() = default;
    /// The controls to apply in this step, given the LIVE ones the devices gave.
    virtual CarControls tap(const CarControls& live) = 0;
};

} // namespace eng
