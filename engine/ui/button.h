// Button: a press on the rectangle of the Image (or Label) on the same object runs the bound
// operation between frames. The topmost active button under the pointer wins; buttons on a
// disabled canvas take no press. The binding names the object whose component declares the
// operation (TARGET, default: this object) and the operation's name.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

class Button : public Component {
  public:
    Button() : Component(/*frameCallbacks=*/false) {}
    SceneObject* target = nullptr; ///< object whose component declares OPERATION; null: own object
    std::string component;         ///< class name of that component; "" takes the first that has it
    std::string operation;
    bool interactable = true;
    std::function<void()> onClick; ///< set by code instead of (or in addition to) OPERATION

    void bindFields(FieldBinder& b) override {
        b.field("target", target);
        b.field("component", component);
        b.field("operation", operation);
        b.field("interactable", interactable);
    }
    /// Runs the bound operation as a press would. Returns false (and says why on standard
    /// error) when the binding names no existing operation.
    bool press();
    /// OBSERVER hears of every press before it runs (an attempt recorder); empty: none.
    static void setPressObserver(std::function<void(Button&)> observer);
};

} // namespace eng
