/*
 * Runs a button's press: the observer hears of it first, then the bound operation is tried on the
 * target's components, then onClick is called. One observer serves all buttons.
 */
#include "engine/ui/button.h"

#include "engine/core/console.h"

namespace eng {

namespace {
std::function<void(Button&)>& pressObserver() {
    static std::function<void(Button&)> observer;
    return observer;
}
} // namespace

void Button::setPressObserver(std::function<void(Button&)> observer) {
    pressObserver() = std::move(observer);
}

bool Button::press() {
    if (auto& observer = pressObserver()) observer(*this);
    bool ran = false;
    if (!operation.empty()) {
        SceneObject* t = target ? target : &object();
        for (auto& c : t->components()) {
            // Components are tried in order until one accepts the operation. If none does, that is
            // logged, yet onClick still runs and makes the result true.
            if (!component.empty() && c->typeName() != component) continue;
            if (c->runOperation(operation)) {
                ran = true;
                break;
            }
        }
        if (!ran)
            logEngine("button '" + object().path() + "': no operation '" + operation + "' on '" + t->path() +
                      "'");
    }
    if (onClick) {
        onClick();
        ran = true;
    }
    return ran;
}

} // namespace eng
