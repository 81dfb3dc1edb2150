// The default text of numbers as the game shows them: a single-precision float with up to
// seven significant digits and no trailing zeros ("450", "57.4", "985.35").
#pragma once

#include <string>

namespace eng {

/// V as text: whole values without a decimal point.
std::string floatText(float v);

} // namespace eng
