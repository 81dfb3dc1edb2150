/*
 * Extrapolates each caster's world matrix by repeating its last frame's motion, and compares
 * forecast boxes with actual ones. The advance calls of a frame fill m_now and read m_last, so
 * endFrame must come after them.
 */
#include "engine/render/caster_forecast.h"

#include <cmath>

namespace eng {

namespace {
Vec3 origin(const Mat4& m) {
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

bool near(Vec3 a, Vec3 b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}
} // namespace

Mat4 CasterForecast::advance(const void* id, const Mat4& world) {
    m_now[id] = world;
    auto it = m_last.find(id);
    if (it == m_last.end()) return world;
    if (length(origin(world) - origin(it->second)) > 2.0f) return world;
    // The motion over the last frame, in world space; scale cancels out of it.
    Mat4 step = world * it->second.inverse();
    // A rotation's trace is 1 + 2cos(angle), so the 0.9 limit rejects turns beyond about 26
    // degrees.
    float cosTurn = (step.m[0][0] + step.m[1][1] + step.m[2][2] - 1.0f) * 0.5f;
    if (cosTurn < 0.9f) return world;
    return step * world;
}

void CasterForecast::endFrame() {
    // Swapping, then clearing, forgets ids not advanced this frame.
    m_last.swap(m_now);
    m_now.clear();
}

void CasterForecast::clear() {
    m_last.clear();
    m_now.clear();
}

bool forecastHolds(const std::vector<PlacedCaster>& forecast, const std::vector<PlacedCaster>& now,
                   float tolerance) {
    if (forecast.size() != now.size()) return false;
    // Compared by position, so the same casters in another order fail.
    for (size_t i = 0; i < now.size(); ++i)
        if (forecast[i].id != now[i].id || !near(forecast[i].box.min, now[i].box.min, tolerance) ||
            !near(forecast[i].box.max, now[i].box.max, tolerance))
            return false;
    return true;
}

} // namespace eng
