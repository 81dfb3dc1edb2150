// The game's scenes with a reference left out: a load error naming the file, the component
// and the field, where the component would otherwise use an empty reference and crash.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/scene_file.h"
#include "tests/support/game_harness.h"

using nlohmann::json;

namespace {
/// Removes FIELD from the first component of TYPE anywhere in the object list.
bool removeField(json& objects, const std::string& type, const std::string& field) {
    for (auto& o : objects) {
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (c.value("type", "") == type && c.contains(field)) {
                    c.erase(field);
                    return true;
                }
        if (o.contains("children") && removeField(o["children"], type, field)) return true;
    }
    return false;
}
} // namespace

TEST(SceneReferences, ALeftOutReferenceIsALoadErrorNotACrash) {
    curbside::test::GameHarness game; // registers the game's components and generators
    struct Case {
        const char* scene;
        const char* component;
        const char* field;
    };
    for (const Case& c :
         {Case{"Loading", "Loading", "waitdots"}, Case{"Loading", "Loading", "parkdonecanvas"},
          Case{"CityGame", "Parking", "lvlcomplete"}}) {
        SCOPED_TRACE(c.field);
        std::string path = curbside::GameSession::assetDir() + "/scenes/" + c.scene + ".json";
        std::ifstream in(path);
        json doc = json::parse(in);
        ASSERT_TRUE(removeField(doc["objects"], c.component, c.field));
        try {
            eng::instantiateScene(*eng::parseSceneText(doc.dump(), path), c.scene);
            FAIL() << "the scene loaded without " << c.field;
        } catch (const eng::SceneFileError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(path), std::string::npos) << msg;
            EXPECT_NE(msg.find(std::string("component '") + c.component + "'"), std::string::npos) << msg;
            EXPECT_NE(msg.find(std::string("field '") + c.field + "' is missing"), std::string::npos) << msg;
        }
    }
}
