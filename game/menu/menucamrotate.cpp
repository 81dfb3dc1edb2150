#include "game/menu/menucamrotate.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"

namespace curbside {

ENG_REGISTER_COMPONENT(Menucamrotate);

void Menucamrotate::bindFields(eng::FieldBinder& b) {
    b.field("target", target);
}

void Menucamrotate::update() {
    using eng::Input;
    if (Input::pointerDown()) {
        // A press stops the turn for this frame; coasting builds it up again.
        f_difX = 0;
        return;
    }
    if (!Input::pointerHeld()) {
        // Coasting: walk into the band 0.5 .. 0.55 and turn in the last drag's direction.
        if (f_difX > 0.5f) f_difX -= 0.05f;
        if (f_difX < 0.5f) f_difX += 0.05f;
        turn(f_difX * i_direction);
        return;
    }
    // Dragging: each frame turns by the sum of this frame's and the last frame's movement.
    float a = Input::axis("Mouse X");
    f_difX = std::fabs(f_lastX - a);
    if (f_lastX < a) {
        i_direction = 0.2f;
        turn(f_difX);
    }
    if (f_lastX > a) {
        i_direction = -0.2f;
        turn(-f_difX);
    }
    f_lastX = -a;
}

void Menucamrotate::turn(float degrees) {
    if (!target || degrees == 0) return;
    eng::SceneObject& me = object();
    eng::Quat q = eng::Quat::axisAngle({0, 1, 0}, degrees);
    eng::Vec3 pivot = target->position();
    me.setPosition(pivot + q.rotate(me.position() - pivot));
    me.setRotation(q * me.rotation());
}

} // namespace curbside
