// What a state dump records of an object's parts; empty where the object has no such part.
#pragma once

#include <optional>
#include <string>

namespace eng {

struct ObjectState {
    std::optional<bool> canvasEnabled;
    std::optional<float> alpha;
    std::optional<std::string> text;
    std::optional<std::string> sprite; ///< sprite or main texture name
};

} // namespace eng
