#include "game/content/garage_cars.h"

#include <algorithm>
#include <cctype>

#include "game/content/cars.h"

namespace curbside::content {

namespace {
float unit(float v) {
    return std::clamp(v, 0.05f, 1.0f);
}
} // namespace

CarRatings carRatings(int index) {
    const CarSpec& s = carSpec(index);
    // Scales chosen so that the best of the ten cars fills most of each bar.
    CarRatings r;
    r.speed = unit((s.maxSpeed - 18.0f) / 32.0f);
    r.acceleration = unit(s.engineForce / s.mass / 7.2f);
    r.handling = unit(s.steeringLock / s.wheelBase * s.trackWidth / s.bodySize.y / 33.0f);
    return r;
}

std::string carDisplayName(int index) {
    std::string n = carSpec(index).model;
    for (char& c : n)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

const std::array<int, 10>& carPrices() {
    // A player who wins each level once earns about 12000 coins by level 15 with the 500 of the
    // start: enough for cars 2 to 5 (11500 together), half the garage.
    static const std::array<int, 10> p{0, 1500, 2500, 3500, 4000, 6000, 7500, 9000, 11000, 14000};
    return p;
}

} // namespace curbside::content
