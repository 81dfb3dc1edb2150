// Deferred and asynchronous scene changes, persistent objects and unknown names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"

#include <nlohmann/json.hpp>

using namespace eng;

namespace {
std::string g_valueSeenAtStart;
std::string g_sharedValue;

class SeesValue : public Component {
  public:
    void awake() override { g_valueSeenAtStart = g_sharedValue; }
};

/// Requests a scene change from its update and then changes a value.
class Requester : public Component {
  public:
    void update() override {
        if (done) return;
        done = true;
        Runtime::get().sceneLoader().load("second");
        g_sharedValue = "set after the request";
    }
    bool done = false;
};

class Keeper : public Component {
  public:
    void awake() override { object().dontDestroyOnLoad(); }
    void bindOperations(OperationTable& ops) override {
        ops.add("Tick", [this] { ++ticks; });
    }
    int ticks = 0;
};
ENG_REGISTER_COMPONENT(SeesValue);
} // namespace

TEST(SceneLoader, RequestTakesEffectAfterTheFrameAndSeesLaterValues) {
    Runtime rt;
    rt.sceneLoader().registerBuilder("first", [] {
        auto s = std::make_unique<Scene>("first");
        s->createObject("R").addComponent<Requester>();
        return s;
    });
    rt.sceneLoader().registerBuilder("second", [] {
        auto s = std::make_unique<Scene>("second");
        s->createObject("S").addComponent<SeesValue>();
        return s;
    });
    g_sharedValue = "before";
    rt.replaceScene(rt.sceneLoader().build("first"));
    rt.step();
    EXPECT_EQ(rt.activeScene()->name(), "second");
    EXPECT_EQ(g_valueSeenAtStart, "set after the request");
}

TEST(SceneLoader, UnknownSceneIsReportedAndIgnored) {
    Runtime rt;
    rt.replaceScene(std::make_unique<Scene>("here"));
    EXPECT_FALSE(rt.sceneLoader().load("Nowhere"));
    EXPECT_FALSE(rt.sceneLoader().loadAsync("Nowhere"));
    rt.step();
    EXPECT_EQ(rt.activeScene()->name(), "here");
}

TEST(SceneLoader, AsyncLoadReadsTheFileAndReplacesTheScene) {
    auto path =
        std::filesystem::temp_directory_path() / ("curbside_async_" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << R"({"objects": [{"name": "Loaded", "components": [{"type": "SeesValue"}]}]})";
    Runtime rt;
    rt.sceneLoader().registerFile("fromfile", path.string());
    rt.replaceScene(std::make_unique<Scene>("here"));
    g_sharedValue = "async";
    ASSERT_TRUE(rt.sceneLoader().loadAsync("fromfile"));
    rt.step();
    EXPECT_EQ(rt.activeScene()->name(), "fromfile");
    EXPECT_NE(rt.find("Loaded"), nullptr);
    EXPECT_EQ(g_valueSeenAtStart, "async");
    std::filesystem::remove(path);
}

TEST(SceneLoader, TextsOfAFileSceneOnlyAndNoneForABadFile) {
    auto path =
        std::filesystem::temp_directory_path() / ("curbside_texts_" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << R"({"objects": [{"name": "Sign", "tag": "shop_front"}]})";
    Runtime rt;
    rt.sceneLoader().registerFile("fromfile", path.string());
    rt.sceneLoader().registerFile("broken", path.string() + ".missing");
    rt.sceneLoader().registerBuilder("bycode", [] { return std::make_unique<Scene>("bycode"); });
    auto texts = rt.sceneLoader().texts("fromfile");
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->count("shop_front"), 1u);
    EXPECT_EQ(rt.sceneLoader().texts("broken"), nullptr);
    EXPECT_EQ(rt.sceneLoader().texts("bycode"), nullptr);
    EXPECT_EQ(rt.sceneLoader().texts("unknown"), nullptr);
    std::filesystem::remove(path);
}

TEST(SceneLoader, PersistentObjectSurvivesAndKeepsItsDelayedCalls) {
    Runtime rt;
    auto s = std::make_unique<Scene>("splash");
    Keeper& k = s->createObject("Config").addComponent<Keeper>();
    rt.replaceScene(std::move(s));
    DelayedCall::invokeRepeating(k, "Tick", 0.5f, 0.5f);
    rt.replaceScene(std::make_unique<Scene>("next"));
    ASSERT_NE(rt.find("Config"), nullptr);
    rt.runFrames(60);
    EXPECT_EQ(k.ticks, 2);
}

TEST(SceneLoader, RestartsReuseTheParsedFileUntilItChanges) {
    static int expansions = 0;
    registerSceneGenerator("countedRow", [](const nlohmann::json& e) {
        ++expansions;
        return nlohmann::json::array({{{"name", e["label"]}}});
    });
    auto path =
        std::filesystem::temp_directory_path() / ("curbside_reuse_" + std::to_string(::getpid()) + ".json");
    auto write = [&](const char* label) {
        std::ofstream(path) << R"({"objects": [{"generate": "countedRow", "label": ")" << label << R"("}]})";
    };
    write("Alpha");
    SceneLoader loader;
    loader.registerFile("level", path.string());
    expansions = 0;
    auto first = loader.build("level");
    auto second = loader.build("level");
    EXPECT_EQ(expansions, 1) << "an unchanged file is expanded once";
    ASSERT_NE(second->find("Alpha"), nullptr);
    EXPECT_NE(first->find("Alpha"), second->find("Alpha")) << "each build makes its own objects";

    // Same size, later write time: the edited file is read again.
    write("Gamma");
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    auto edited = loader.build("level");
    EXPECT_EQ(expansions, 2);
    EXPECT_NE(edited->find("Gamma"), nullptr);
    EXPECT_EQ(edited->find("Alpha"), nullptr);

    std::filesystem::remove(path);
    EXPECT_THROW(loader.build("level"), SceneFileError) << "a removed file is not served from memory";
}
