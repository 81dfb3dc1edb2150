// The driving views a player can cycle through besides the chase camera: a high view looking
// down on the car (both lines of a parking bay in sight) and a low view from the front bumper.
// CameraManager uses them while its chase camera would otherwise be shown.
#pragma once

#include "engine/core/math.h"

namespace eng {

enum CameraView : int { kChaseView = 0, kTopDownView = 1, kBumperView = 2 };
constexpr int kCameraViewCount = 3;

/// The view after VIEW in the cycle (chase, top-down, bumper, chase...); any value is accepted.
int nextCameraView(int view);

/// A camera pose: where it stands and the point it looks at (world).
struct ViewPose {
    Vec3 position;
    Vec3 look;
};

/// The top-down view of a car at CAR_WS whose heading is YAWDEG: high above, a little behind,
/// so the car sits low on the screen with the road ahead in sight.
ViewPose topDownPose(Vec3 car_ws, float yawDeg);
/// The bumper view of a car at CAR_WS facing FORWARD (unit, world), HALFLENGTH metres from its
/// centre to its nose: just above the bumper, looking ahead and a little down.
ViewPose bumperPose(Vec3 car_ws, Vec3 forward, float halfLength);

} // namespace eng
