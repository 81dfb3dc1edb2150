// Immediate-mode GUI labels, drawn over everything in the GUI pass. Call Gui::label() from a
// component's onGui(); the text is drawn this frame only. Rectangles are screen pixels with
// the origin at the top left.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct GuiLabelCommand {
    float x, y, width, height;
    std::string text;
    Color color;
    float fontSize;
};

class Gui {
  public:
    static void label(float x, float y, float width, float height, const std::string& text,
                      Color color = {1, 1, 1, 1}, float fontSize = 18);
    /// The labels of the current GUI pass (the renderer draws and clears them).
    static std::vector<GuiLabelCommand>& commands();
};

} // namespace eng
