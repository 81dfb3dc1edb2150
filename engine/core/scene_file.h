// Scene files: assets/scenes/<name>.json. A file lists objects with name, tag, active flag,
// transform, components (by class name, with their fields) and children; an entry
// {"generate": NAME, ...} expands through a registered generator into more objects.
//
//   {"objects": [
//     {"name": "Canvas", "tag": "Untagged", "active": true,
//      "position": [0, 0, 0], "euler": [0, 0, 0], "scale": [1, 1, 1],
//      "components": [{"type": "Image", "sprite": "panel", "color": [1, 1, 1, 0.5]}],
//      "children": [ ... ]},
//     {"generate": "cityBlock", "x": 900, "z": 480}
//   ]}
//
// Positions and rotations are local to the parent. References to objects are slash paths
// from the scene root ("Canvas/Help6"); null leaves a reference empty.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class Scene;

/// A scene file that cannot be loaded: the message names the file and the name at fault.
struct SceneFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Expands a generator entry into a JSON array of object entries. Runs on any thread.
using SceneGenerator = std::function<nlohmann::json(const nlohmann::json& entry)>;

/// Registers generator NAME (content modules call this at start-up).
void registerSceneGenerator(const std::string& name, SceneGenerator g);

/// A parsed scene file with its generators expanded; safe to make on a background thread.
struct SceneDocument;
std::shared_ptr<SceneDocument> parseSceneFile(const std::string& path);
std::shared_ptr<SceneDocument> parseSceneText(const std::string& text, const std::string& label);
/// Every text value in a parsed scene (names, sprites, textures, labels...) with its generators
/// expanded: what the scene may ask the content libraries for. Any thread.
std::shared_ptr<const std::set<std::string>> textsOf(const SceneDocument& doc);
/// Works out once how DOC is built (each object's keys checked, each component class found),
/// as its first build would, so that this build only makes the objects. Any thread; throws
/// SceneFileError for a document the build would refuse.
void planSceneBuild(const SceneDocument& doc);
/// Builds the objects and components of a parsed scene (game thread). After the first build
/// that succeeds, the document's plan holds every value builds read, and the document frees its
/// own (on a thread of its own).
std::unique_ptr<Scene> instantiateScene(const SceneDocument& doc, const std::string& sceneName);
/// False once DOC has let go of its parsed values (see instantiateScene).
bool holdsValues(const SceneDocument& doc);
/// Every distinct text that FIELD has in the components of TYPE in DOC, in first-seen order
/// (what a scene will ask for before it is built, such as its pictures). Any thread.
std::vector<std::string> componentTexts(const SceneDocument& doc, std::string_view type,
                                        std::string_view field);

} // namespace eng
