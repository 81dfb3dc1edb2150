// Registers the physics parts under the names scene files use.
#include "engine/core/component_registry.h"
#include "engine/physics/collider.h"

namespace eng {
ENG_REGISTER_COMPONENT(BoxCollider);
ENG_REGISTER_COMPONENT(Rigidbody);
} // namespace eng
