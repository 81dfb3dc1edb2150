#include "game/level/keep_in_city.h"

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"

namespace curbside {

ENG_REGISTER_COMPONENT(KeepInCity);

void KeepInCity::bindFields(eng::FieldBinder& b) {
    b.field("areaMin", areaMin);
    b.field("areaMax", areaMax);
    b.field("lowestY", lowestY);
}

void KeepInCity::start() {
    // The car has been placed at its level's start by now (that happens in the first stage).
    m_startPosition = object().position();
    m_startRotation = object().rotation();
}

bool KeepInCity::outside(eng::Vec3 p) const {
    return p.y < lowestY || p.x < areaMin.x || p.x > areaMax.x || p.z < areaMin.y || p.z > areaMax.y;
}

void KeepInCity::update() {
    if (outside(object().position())) object().teleport(m_startPosition, m_startRotation);
}

} // namespace curbside
