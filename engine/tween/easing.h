// Penner easing curves by name ("linear", "easeOutExpo", "easeInOutBack", ...).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// An easing curve: maps progress 0..1 to eased progress (0 at 0, 1 at 1).
using EaseFn = float (*)(float);

/// The curve named NAME (case-insensitive; "easeOutExpo", "linear", ...); throws
/// std::invalid_argument for an unknown name.
EaseFn easingByName(std::string_view name);
/// Every name easingByName accepts, in canonical spelling.
std::vector<std::string> easingNames();

} // namespace eng
