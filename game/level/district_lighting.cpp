/*
 * Applies a district's colours to the scene light when the district is enabled and records it as
 * the current one for the headlight query.
 */
#include "game/level/district_lighting.h"

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/render/light.h"

namespace curbside {

ENG_REGISTER_COMPONENT(DistrictLighting);

void DistrictLighting::bindFields(eng::FieldBinder& b) {
    b.field("light", light);
    b.field("color", color);
    b.field("ambient", ambient);
    b.field("headlights", headlights);
}

void DistrictLighting::onEnable() {
    s_current = this;
    if (!light) return;
    light->color = color;
    light->ambient = ambient;
}

// When another district was enabled first, its entry must survive this one going away.
void DistrictLighting::onDisable() {
    if (s_current == this) s_current = nullptr;
}

void DistrictLighting::onDestroy() {
    if (s_current == this) s_current = nullptr;
}

} // namespace curbside
