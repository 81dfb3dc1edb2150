// Image: a UI rectangle with a sprite (by name; "" draws plain colour) and a colour whose
// alpha can fade. Its rectangle is SIZE in UI units, centred on the object's position and
// scaled by the object's world scale.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fadable.h"
#include "engine/core/fields.h"
#include "engine/core/object_state.h"

namespace eng {

class Image : public Component, public Fadable {
  public:
    Image() : Component(/*frameCallbacks=*/false) {}
    std::string sprite;
    Color color{1, 1, 1, 1};
    Vec2 size{100, 100};
    bool raycastTarget = true; ///< takes pointer presses for a button on the same object

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = a; }
    void bindFields(FieldBinder& b) override {
        b.field("sprite", sprite);
        b.field("color", color);
        b.field("size", size);
        b.field("raycastTarget", raycastTarget);
    }
    void inspect(ObjectState& s) const override {
        s.alpha = color.a;
        s.sprite = sprite;
    }
};

} // namespace eng
