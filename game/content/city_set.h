// The "citySet" generator: a whole city district (streets, pavements, buildings, street
// furniture, kerbside parking) over the shared city plan, in one of two looks.
#pragma once

#include "game/content/scene_json.h"

namespace curbside::content {

/// The city set entry for VARIANT 1 (bright downtown, levels 1..10) or 2 (evening harbour
/// district, levels 11..15): one root object at the origin named NAME, everything else its
/// children in world coordinates. Throws std::invalid_argument for another variant.
json citySetEntry(int variant, const std::string& name);

} // namespace curbside::content
