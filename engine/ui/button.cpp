#include "engine/ui/button.h"

#include "engine/core/console.h"

namespace eng {

bool Button::press() {
    bool ran = false;
    if (!operation.empty()) {
        SceneObject* t = target ? target : &object();
        for (auto& c : t->components()) {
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
