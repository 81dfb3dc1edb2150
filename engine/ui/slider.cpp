#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"

namespace eng {

ENG_REGISTER_COMPONENT(Slider);

void Slider::bindOperations(OperationTable& ops) {
    ops.add("Down", [this] { Down(); });
    ops.add("Up", [this] { Up(); });
}

void Slider::setValue(float v) {
    value = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (!fill) return;
    // A zero scale would hide the fill's geometry for good in some paths; a sliver stays.
    float shown = std::max(value, 0.001f);
    Vec3 s = fill->localScale();
    fill->setLocalScale({shown, s.y, s.z});
    Vec3 p = fill->localPosition();
    fill->setLocalPosition({-trackWidth / 2 * (1 - shown), p.y, p.z});
}

void Slider::Down() {
    float before = value;
    // Round to whole steps so ten presses from full reach exactly zero.
    setValue(std::round((value - step) / step) * step);
    if (value != before && onChange) onChange(value);
}

void Slider::dragTo(float f) {
    float before = value;
    setValue(std::round(std::clamp(f, 0.0f, 1.0f) * 100) / 100);
    if (value != before && onChange) onChange(value);
}

void Slider::onDestroy() {
    if (s_dragged == this) s_dragged = nullptr;
}

void Slider::Up() {
    float before = value;
    setValue(std::round((value + step) / step) * step);
    if (value != before && onChange) onChange(value);
}

} // namespace eng
