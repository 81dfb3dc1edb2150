/*
 * Writes a scale computed from a stored rest scale each frame, and leaves the object alone while
 * tweens run on it.
 */
#include "game/menu/pulse.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweener.h"

namespace curbside {

ENG_REGISTER_COMPONENT(Pulse);

void Pulse::bindFields(eng::FieldBinder& b) {
    b.field("amount", amount);
    b.field("period", period);
}

void Pulse::start() {
    m_rest = object().localScale();
}

void Pulse::update() {
    auto& rt = eng::Runtime::get();
    if (rt.tweener().count(object()) > 0) {
        m_wasTweened = true;
        return;
    }
    if (m_wasTweened) {
        // The tween may have ended on another scale, so the rest scale is read afresh.
        m_rest = object().localScale();
        m_wasTweened = false;
    }
    // The floor of 0.1 s keeps a zero or negative period from breaking the division.
    m_phase += rt.time().unscaledDeltaTime / std::max(period, 0.1f);
    // With amount 0.06, k is 1 at phase 0, 1.06 at phase 0.5 and 1 again at phase 1.
    float k = 1 + amount * 0.5f * (1 - std::cos(static_cast<float>(m_phase) * 6.2831853f));
    object().setLocalScale({m_rest.x * k, m_rest.y * k, m_rest.z});
}

} // namespace curbside
