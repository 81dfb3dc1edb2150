/*
 * Assembles scene-file JSON as text and turns it into a live scene for the vehicle tests. carEntry
 * formats one object entry; a caller may join further entries to it with commas, and roadScene
 * appends the whole string behind the road before parsing and instantiating it.
 */
#include "tests/engine/vehicle/car_scene.h"

#include <fmt/format.h>

#include "engine/core/scene_file.h"

namespace eng::test {

std::string carEntry(const std::string& name, float x, float y, float z, float yaw,
                     const std::string& extra) {
    // Doubled braces are fmt's escape for literal ones; only the numbered fields are filled in.
    // Field 5 follows the wheelRadius value with no separator, so the fragment has to bring its
    // own comma.
    return fmt::format(R"({{"name": "{0}", "tag": "Player", "position": [{1}, {2}, {3}], "euler": [0, {4}, 0],
      "components": [
        {{"type": "CarController", "mass": 1200, "bodySize": [1.8, 0.9, 4.0], "wheelBase": 2.5,
          "trackWidth": 1.55, "wheelRadius": 0.33 {5}}},
        {{"type": "Rigidbody", "mass": 1200}},
        {{"type": "BoxCollider", "size": [1.8, 0.9, 4.0]}}],
      "children": [
        {{"name": "wheelFL", "euler": [0, 0, 90]}}, {{"name": "wheelFR", "euler": [0, 0, 90]}},
        {{"name": "wheelRL", "euler": [0, 0, 90]}}, {{"name": "wheelRR", "euler": [0, 0, 90]}},
        {{"name": "front", "position": [0, 0, 1.85], "components": [{{"type": "BoxCollider", "size": [0.4, 0.4, 0.4], "isTrigger": true}}]}},
        {{"name": "backwrong", "position": [0, 0, 1.85], "components": [{{"type": "BoxCollider", "size": [0.4, 0.4, 0.4], "isTrigger": true}}]}},
        {{"name": "back", "position": [0, 0, -1.85], "components": [{{"type": "BoxCollider", "size": [0.4, 0.4, 0.4], "isTrigger": true}}]}},
        {{"name": "frontwrong", "position": [0, 0, -1.85], "components": [{{"type": "BoxCollider", "size": [0.4, 0.4, 0.4], "isTrigger": true}}]}}
      ]}})",
                       name, x, y, z, yaw, extra);
}

std::unique_ptr<Scene> roadScene(const std::string& entries) {
    std::string text = R"({"objects": [
      {"name": "road", "position": [0, -0.75, 0], "components": [{"type": "BoxCollider", "size": [2000, 1, 2000]}]})";
    // A separator with nothing after it would be invalid JSON, so an empty string adds none and
    // leaves the road alone in the array.
    if (!entries.empty()) text += ",\n" + entries;
    text += "]}";
    return instantiateScene(*parseSceneText(text, "vehicle-test"), "vehicle-test");
}

} // namespace eng::test
