// Label: UI text (DejaVu Sans), crisp at any window size. Drawn centred (or aligned) in its
// rectangle SIZE around the object's position.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fadable.h"
#include "engine/core/fields.h"
#include "engine/core/object_state.h"

namespace eng {

class Label : public Component, public Fadable {
  public:
    Label() : Component(/*frameCallbacks=*/false) {}
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 32; ///< UI units (pixels at 720 lines)
    Vec2 size{300, 60};
    std::string align = "center"; ///< "left", "center" or "right"; "upper"/"lower" also set the row
    bool bold = false;
    Color outline{0, 0, 0, 0}; ///< outline colour; alpha 0 draws none

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = a; }
    void bindFields(FieldBinder& b) override {
        b.field("text", text);
        b.field("color", color);
        b.field("fontSize", fontSize);
        b.field("size", size);
        b.field("align", align);
        b.field("bold", bold);
        b.field("outline", outline);
    }
    void inspect(ObjectState& s) const override {
        s.alpha = color.a;
        s.text = text;
    }
};

} // namespace eng
