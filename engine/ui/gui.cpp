/*
 * Keeps queued labels in one function-local static list, which holds them across calls until a
 * caller of commands() clears it.
 */
#include "engine/ui/gui.h"

namespace eng {

void Gui::label(float x, float y, float w, float h, const std::string& text, Color color, float fontSize) {
    commands().push_back({x, y, w, h, text, color, fontSize});
}

std::vector<GuiLabelCommand>& Gui::commands() {
    static std::vector<GuiLabelCommand> c;
    return c;
}

} // namespace eng
