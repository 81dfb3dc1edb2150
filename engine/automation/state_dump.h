// State dumps: the whole visible state of a run as JSON, for play scripts and outside tools.
//   {"scene", "frame", "timeScale", "listenerVolume", "quality",
//    "prefs": {key: {"kind", "value"}}, "console": [lines],
//    "objects": [{"path", "name", "tag", "active", "activeInHierarchy", "canvasEnabled",
//                 "position", "euler", "scale", "alpha", "text", "sprite"}]}
// Parts an object does not have are null.
#pragma once

#include <nlohmann/json.hpp>

namespace eng {

class Runtime;

/// The state of RT's loaded scenes (the active one and the persistent objects).
nlohmann::json dumpState(Runtime& rt);

} // namespace eng
