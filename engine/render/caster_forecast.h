// CasterForecast: where the moving shadow casters will most likely be a frame on, from where
// they were the last two frames, and whether a forecast made a frame ago holds now. It lets
// a software rasterizer draw the moving casters' shadow depth a frame ahead, so the frame
// never waits for it. Pure math, no GL.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/frustum.h"

namespace eng {

/// A caster placed somewhere: which one (ID) and its world bounds there.
struct PlacedCaster {
    const void* id;
    Aabb box;
};

class CasterForecast {
  public:
    /// Notes WORLD as ID's transform this frame and returns the one it will most likely have
    /// next frame: the motion since last frame once more. WORLD itself the first time ID is
    /// seen, or when it moved more than 2 m or turned more than about 25 degrees in a frame
    /// (a jump, not a motion to carry on).
    Mat4 advance(const void* id, const Mat4& world);
    /// Ends the frame: casters not seen in it are forgotten.
    void endFrame();
    void clear();

  private:
    std::unordered_map<const void*, Mat4> m_last, m_now;
};

/// True when NOW holds the same casters as FORECAST, in the same order, each box within
/// TOLERANCE (metres) of its forecast on every side.
bool forecastHolds(const std::vector<PlacedCaster>& forecast, const std::vector<PlacedCaster>& now,
                   float tolerance);

} // namespace eng
