#include "engine/render/shadow_region.h"

#include <algorithm>
#include <cmath>

#include "engine/render/view.h"

namespace eng {

namespace {
/// Steps of the region across its width: fine enough that the near shadows stay covered
/// while it lags, coarse enough that driving moves it every half second or so.
constexpr int kStepsAcross = 16;
} // namespace

const Mat4& ShadowRegion::update(const ViewSetup& v, Vec3 lightDir, int mapSize) {
    float reach = std::min(v.farClip, 70.0f);
    float radius = reach * 0.6f;
    Vec3 ahead = v.position + v.forward * (reach * 0.45f);
    bool refit = radius != m_radius || mapSize != m_mapSize || lightDir.x != m_lightDir.x ||
                 lightDir.y != m_lightDir.y || lightDir.z != m_lightDir.z;
    if (refit) {
        m_radius = radius;
        m_mapSize = mapSize;
        m_lightDir = lightDir;
        Vec3 up = std::fabs(lightDir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        m_right = normalize(cross(up, lightDir));
        m_up = cross(lightDir, m_right);
        // A whole number of texels, so that every texel keeps its place in the world.
        float texel = 2 * radius / static_cast<float>(mapSize);
        m_step = texel * static_cast<float>(std::max(1, mapSize / kStepsAcross));
    }
    float want[3] = {dot(ahead, m_right), dot(ahead, m_up), dot(ahead, m_lightDir)};
    bool moved = refit;
    for (int i = 0; i < 3 && !moved; ++i)
        moved = std::fabs(want[i] - m_centre[i]) > m_step;
    if (!moved) return m_viewProj;
    for (int i = 0; i < 3; ++i)
        m_centre[i] = std::round(want[i] / m_step) * m_step;
    Vec3 centre = m_right * m_centre[0] + m_up * m_centre[1] + m_lightDir * m_centre[2];
    float m[16] = {m_right.x,
                   m_up.x,
                   m_lightDir.x,
                   0,
                   m_right.y,
                   m_up.y,
                   m_lightDir.y,
                   0,
                   m_right.z,
                   m_up.z,
                   m_lightDir.z,
                   0,
                   0,
                   0,
                   0,
                   1};
    Mat4 rot;
    std::copy(m, m + 16, &rot.m[0][0]);
    Vec3 eye = centre - m_lightDir * (radius * 3);
    Mat4 view = Mat4::scale({1, 1, -1}) * rot * Mat4::translation(-eye);
    m_viewProj = Mat4::orthographic(-radius, radius, -radius, radius, 0.1f, radius * 6) * view;
    ++m_version;
    return m_viewProj;
}

} // namespace eng
