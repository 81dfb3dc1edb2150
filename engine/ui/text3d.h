// Text3D: text placed in the 3D world, drawn at the object's position facing the camera; or,
// under a canvas, drawn as UI text. CHARACTERSIZE is the height of a line in world units (UI
// units on a canvas), times the object's scale. ANCHOR ("upper left", "middle center",
// "lower right", ...) is the point of the text that sits at the object's position.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fadable.h"
#include "engine/core/fields.h"
#include "engine/core/object_state.h"

namespace eng {

class Text3D : public Component, public Fadable {
  public:
    Text3D() : Component(/*frameCallbacks=*/false) {}
    std::string text;
    Color color{1, 1, 1, 1};
    float characterSize = 1;
    std::string anchor = "center";

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = a; }
    void bindFields(FieldBinder& b) override {
        b.field("text", text);
        b.field("color", color);
        b.field("characterSize", characterSize);
        b.field("anchor", anchor);
    }
    void inspect(ObjectState& s) const override {
        s.alpha = color.a;
        s.text = text;
    }
};

} // namespace eng
