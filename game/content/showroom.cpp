#include "game/content/showroom.h"

#include "engine/core/math.h"
#include <cmath>
#include <string>

namespace curbside::content {

using eng::Color;
using eng::Vec3;

json showroomEntries(Vec3 c) {
    json out = json::array();
    Look floor = look(rgb(0x1a1d24));
    out.push_back(staticBox("Floor", {c.x, -0.05f, c.z}, {60, 0.1f, 60}, floor, false).get());
    // The platform: a low disc with a glowing rim.
    Look rim = look(rgb(0x2bd4ff));
    rim.emission = {0.1f, 0.55f, 0.7f, 1};
    rim.castShadows = false;
    Entry ring("PlatformRim");
    ring.position({c.x, 0.05f, c.z}).scale({7.0f, 0.1f, 7.0f}).mesh("cylinder", rim, true);
    out.push_back(std::move(ring).get());
    Entry disc("Platform");
    // Its top is lit from above: a soft pool of light under the car with turntable grooves.
    disc.position({c.x, 0.07f, c.z})
        .scale({6.7f, 0.12f, 6.7f})
        .mesh("cylinder", look({1, 1, 1, 1}, "showroom_pool"), true);
    out.push_back(std::move(disc).get());
    // A round wall of panels all about the platform (the camera circles the car), a warm light
    // strip between each pair.
    Look wall = look(rgb(0x2a2f3a));
    Look strip = look(rgb(0xffd08a));
    strip.emission = {0.85f, 0.6f, 0.3f, 1};
    strip.castShadows = false;
    const float radius = 13, height = 7;
    for (int i = 0; i < 20; ++i) {
        float a = (i * 18) * eng::kPi / 180;
        Vec3 p{c.x + radius * std::sin(a), height / 2, c.z + radius * std::cos(a)};
        float yaw = a * 180 / eng::kPi;
        Entry panel("Wall" + std::to_string(i + 1));
        panel.position(p).euler({0, yaw, 0}).scale({4.0f, height, 0.3f}).mesh("box", wall, true);
        out.push_back(std::move(panel).get());
        float b = a + 9 * eng::kPi / 180;
        Entry light("WallLight" + std::to_string(i + 1));
        light.position({c.x + (radius - 0.3f) * std::sin(b), height / 2, c.z + (radius - 0.3f) * std::cos(b)})
            .euler({0, yaw + 9, 0})
            .scale({0.18f, height - 1.2f, 0.1f})
            .mesh("box", strip, true);
        out.push_back(std::move(light).get());
    }
    // A light band along the foot of the wall.
    Look band = strip;
    band.emission = {0.5f, 0.35f, 0.2f, 1};
    for (int i = 0; i < 20; ++i) {
        float a = (i * 18) * eng::kPi / 180;
        Entry foot("WallFoot" + std::to_string(i + 1));
        foot.position({c.x + (radius - 0.25f) * std::sin(a), 0.08f, c.z + (radius - 0.25f) * std::cos(a)})
            .euler({0, a * 180 / eng::kPi, 0})
            .scale({4.0f, 0.06f, 0.06f})
            .mesh("box", band, true);
        out.push_back(std::move(foot).get());
    }
    return out;
}

} // namespace curbside::content
