// The scene generators the scene files invoke: "citySet", "playerCar", "levelProps",
// "staticCar", "cone" and "barrier". Each checks its parameters and names the bad one.
#pragma once

namespace curbside::content {

/// Registers the generators with the scene reader.
void registerGenerators();

} // namespace curbside::content
