// The garage showroom of the menu scene: a polished floor, the display platform and a curved
// back wall with light strips, lit for an evening look.
#pragma once

#include "game/content/scene_json.h"

namespace curbside::content {

/// The showroom's objects around the platform centre CENTRE (on the floor).
json showroomEntries(eng::Vec3 centre);

} // namespace curbside::content
