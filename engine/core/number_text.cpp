/*
 * Spells out NaN, the infinities and zero itself and leaves other values to printf's %g.
 */
#include "engine/core/number_text.h"

#include <cmath>
#include <cstdio>

namespace eng {

std::string floatText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal too, so it gives "0", not "-0".
    if (v == 0) return "0";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

} // namespace eng
