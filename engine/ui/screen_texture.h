// ScreenTexture: a legacy full-screen texture element. Its rectangle is the object's
// position in normalised screen space (0..1, origin bottom left) plus PIXELINSET (x, y, w, h)
// in real screen pixels.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fadable.h"
#include "engine/core/fields.h"
#include "engine/core/object_state.h"

namespace eng {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class ScreenTexture : public Component, public Fadable {
  public:
    ScreenTexture() : Component(/*frameCallbacks=*/false) {}
    std::string texture;
    Color color{0.5f, 0.5f, 0.5f, 0.5f}; ///< 0.5 grey is the texture's own colour
    PixelRect pixelInset;

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = a; }
    void bindFields(FieldBinder& b) override {
        b.field("texture", texture);
        b.field("color", color);
        b.field("insetX", pixelInset.x);
        b.field("insetY", pixelInset.y);
        b.field("insetWidth", pixelInset.width);
        b.field("insetHeight", pixelInset.height);
    }
    void inspect(ObjectState& s) const override {
        s.alpha = color.a;
        s.sprite = texture;
    }
};

} // namespace eng
