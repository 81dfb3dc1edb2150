// What the garage tells about the ten cars: their names, prices and the three ratings on the
// details card, drawn from the cars' real tuning.
#pragma once

#include <array>
#include <string>

namespace curbside::content {

/// Ratings 0..1 of one car, each from its tuning.
struct CarRatings {
    float speed;        ///< top speed
    float acceleration; ///< engine force per kilogram
    float handling;     ///< steering lock per metre of wheel base, times track over height
};

/// Car INDEX 1..10 rated; throws std::out_of_range otherwise.
CarRatings carRatings(int index);
/// The name on the details card ("HATCH", "SUPERCAR").
std::string carDisplayName(int index);
/// The price in coins of car 1..10 at [index - 1]. Car 1 is owned from the start (0).
const std::array<int, 10>& carPrices();

} // namespace curbside::content
