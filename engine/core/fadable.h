// Fadable: a visual part whose colour alpha the tweener and the fade component can change.
#pragma once

namespace eng {

class Fadable {
  public:
    virtual ~Fadable() = default;
    /// Current alpha, 0 (clear) to 1 (opaque).
    virtual float alpha() const = 0;
    /// Sets the alpha, leaving red, green and blue as they are.
    virtual void setAlpha(float a) = 0;
};

} // namespace eng
