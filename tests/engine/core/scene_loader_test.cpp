// Deferred and asynchronous scene changes, persistent objects and unknown names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"

#include <nlohmann/json.hpp>

using namespace eng;

namespace {
// Copied from g_sharedValue when a SeesValue wakes, so a test can tell which value held at that
// moment.
std::string g_valueSeenAtStart;
std::string g_sharedValue;

class SeesValue : public Component {
  public:
    void awake() override { g_valueSeenAtStart = g_sharedValue; }
};

/// Requests a scene change from its update and then changes a value.
class Requester : public Component {
  public:
    // Acts once. The request comes before the change of value, so a scene that woke inside load()
    // would still see the old value.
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
    // Marks its object as persistent while the scene starts, so it is already marked when the next
    // scene replaces this one.
    void awake() override { object().dontDestroyOnLoad(); }
    void bindOperations(OperationTable& ops) override {
        // Delayed calls find the operation by this name. The lambda holds this, so it is valid
        // only as long as the component lives.
        ops.add("Tick", [this] { ++ticks; });
    }
    int ticks = 0;
};
ENG_REGISTER_COMPONENT(SeesValue);

/// Names a picture, as a mesh would.
class AheadPicture : public Component {
  public:
    std::string texture;
    void bindFields(FieldBinder& b) override { b.field("texture", texture); }
};
// Inherits the "texture" field but is registered under its own name, so a search for AheadPicture
// must leave it out: types are matched by name, not by base class.
class AheadOther : public AheadPicture {};
ENG_REGISTER_COMPONENT(AheadPicture);
ENG_REGISTER_COMPONENT(AheadOther);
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
    // build() and replaceScene() act at once and put the first scene in place without going
    // through a request.
    rt.replaceScene(rt.sceneLoader().build("first"));
    // One step runs Requester's update and then, at its end, the change of scene. SeesValue wakes
    // after update() has returned and so reads the later value.
    rt.step();
    EXPECT_EQ(rt.activeScene()->name(), "second");
    EXPECT_EQ(g_valueSeenAtStart, "set after the request");
}

TEST(SceneLoader, UnknownSceneIsReportedAndIgnored) {
    Runtime rt;
    rt.replaceScene(std::make_unique<Scene>("here"));
    EXPECT_FALSE(rt.sceneLoader().load("Nowhere"));
    EXPECT_FALSE(rt.sceneLoader().loadAsync("Nowhere"));
    // A step would carry out a pending request, so the scene staying the same shows that none was
    // left behind.
    rt.step();
    EXPECT_EQ(rt.activeScene()->name(), "here");
}

TEST(SceneLoader, AsyncLoadReadsTheFileAndReplacesTheScene) {
    // The process id keeps test runs going on at the same time from sharing a file.
    auto path =
        std::filesystem::temp_directory_path() / ("curbside_async_" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, closed at the end of the statement, so the whole text is in the
    // file before anything reads it.
    std::ofstream(path) << R"({"objects": [{"name": "Loaded", "components": [{"type": "SeesValue"}]}]})";
    Runtime rt;
    rt.sceneLoader().registerFile("fromfile", path.string());
    rt.replaceScene(std::make_unique<Scene>("here"));
    g_sharedValue = "async";
    ASSERT_TRUE(rt.sceneLoader().loadAsync("fromfile"));
    // A single step has to be enough to finish the read and change the scene.
    rt.step();
    // The scene is named after its registration; the file itself gives no scene name.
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
    // Registering does not need the file to exist. The fault shows when the file is read.
    rt.sceneLoader().registerFile("broken", path.string() + ".missing");
    rt.sceneLoader().registerBuilder("bycode", [] { return std::make_unique<Scene>("bycode"); });
    auto texts = rt.sceneLoader().texts("fromfile");
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->count("shop_front"), 1u);
    // An unreadable file, a scene made by code and an unknown name all give null, not an
    // exception.
    EXPECT_EQ(rt.sceneLoader().texts("broken"), nullptr);
    EXPECT_EQ(rt.sceneLoader().texts("bycode"), nullptr);
    EXPECT_EQ(rt.sceneLoader().texts("unknown"), nullptr);
    std::filesystem::remove(path);
}

TEST(SceneLoader, PersistentObjectSurvivesAndKeepsItsDelayedCalls) {
    Runtime rt;
    auto s = std::make_unique<Scene>("splash");
    // The reference is used after the scene change, so the object has to be carried over as it is,
    // not copied.
    Keeper& k = s->createObject("Config").addComponent<Keeper>();
    rt.replaceScene(std::move(s));
    DelayedCall::invokeRepeating(k, "Tick", 0.5f, 0.5f);
    rt.replaceScene(std::make_unique<Scene>("next"));
    ASSERT_NE(rt.find("Config"), nullptr);
    // Two ticks are due, at 0.5 and 1.0 s, so the 60 frames must cover at least one second and
    // less than one and a half. Both ticks fall after the scene change.
    rt.runFrames(60);
    EXPECT_EQ(k.ticks, 2);
}

TEST(SceneLoader, RestartsReuseTheParsedFileUntilItChanges) {
    // Counts how often the file is expanded. Being static it needs no capture, so the registered
    // generator holds no reference to this test's locals.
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
    // Kept alive beside the second scene, so that the two Alpha objects must have different
    // addresses.
    auto first = loader.build("level");
    auto second = loader.build("level");
    EXPECT_EQ(expansions, 1) << "an unchanged file is expanded once";
    ASSERT_NE(second->find("Alpha"), nullptr);
    EXPECT_NE(first->find("Alpha"), second->find("Alpha")) << "each build makes its own objects";

    // Same size, later write time: the edited file is read again.
    write("Gamma");
    // Moves the write time on by hand, because two writes in quick succession can get the same
    // time on a file system with a coarse clock.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    auto edited = loader.build("level");
    EXPECT_EQ(expansions, 2);
    EXPECT_NE(edited->find("Gamma"), nullptr);
    EXPECT_EQ(edited->find("Alpha"), nullptr);

    // The parsed document is still in memory here, so the error shows that build() looks at the
    // file before using it.
    std::filesystem::remove(path);
    EXPECT_THROW(loader.build("level"), SceneFileError) << "a removed file is not served from memory";
}

TEST(SceneLoader, ReadAheadShowsWhatTheSceneWillAskForAndIsNotReadAgain) {
    static int expansions = 0;
    registerSceneGenerator("countedSign", [](const nlohmann::json& e) {
        ++expansions;
        return nlohmann::json::array(
            {{{"name", "Sign"}, {"components", {{{"type", "AheadPicture"}, {"texture", e["texture"]}}}}}});
    });
    auto path =
        std::filesystem::temp_directory_path() / ("curbside_ahead_" + std::to_string(::getpid()) + ".json");
    // Pictures at every depth, one named twice, one in a generated entry; other types and
    // other fields of the same name do not count.
    std::ofstream(path) << R"({"objects": [
        {"name": "A", "components": [{"type": "AheadPicture", "texture": "brick"}, {"type": "AheadOther", "texture": "no"}],
         "children": [{"name": "B", "children": [{"name": "C", "components": [
             {"type": "AheadPicture", "texture": "glass"}, {"type": "AheadPicture", "texture": "brick"},
             {"type": "AheadPicture", "texture": ""}, {"type": "AheadPicture"}]}]}]},
        {"generate": "countedSign", "texture": "neon"}]})";
    SceneLoader loader;
    loader.registerFile("level", path.string());
    loader.registerBuilder("made", [] { return std::make_unique<Scene>("made"); });
    expansions = 0;
    loader.prefetch("made"); // made by code: nothing to read
    EXPECT_EQ(loader.prefetched("made"), nullptr);
    loader.prefetch("level");
    std::shared_ptr<SceneDocument> doc;
    // The read runs in the background and prefetched() gives null until it is done. The loop waits
    // up to 500 times 2 ms, about a second, and stops as soon as the document is there.
    for (int i = 0; i < 500 && !doc; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        doc = loader.prefetched("level");
    }
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(loader.prefetched("other"), nullptr);
    // In file order and without repeats: "brick" is on A and again on C but is listed once, "no"
    // belongs to another type, and "neon" comes from the generator.
    EXPECT_EQ(componentTexts(*doc, "AheadPicture", "texture"),
              (std::vector<std::string>{"brick", "glass", "neon"}));
    auto scene = loader.build("level");
    EXPECT_NE(scene->find("Sign"), nullptr);
    EXPECT_EQ(expansions, 1) << "the load builds from the file read ahead";

    std::ofstream(path) << "{not json";
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    loader.prefetch("level");
    // Waits the full 200 ms, because null cannot tell a read that is still running from one that
    // has failed.
    for (int i = 0; i < 100; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(loader.prefetched("level"), nullptr) << "a bad file is left for the load to report";
    EXPECT_THROW(loader.build("level"), SceneFileError);
    std::filesystem::remove(path);
}

TEST(SceneLoader, ALoadAfterAReadAheadUsesItOrSaysWhyTheFileIsBad) {
    auto path =
        std::filesystem::temp_directory_path() / ("curbside_ahead2_" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << R"({"objects": [{"name": "Ahead"}]})";
    Runtime rt;
    rt.sceneLoader().registerFile("level", path.string());
    rt.replaceScene(std::make_unique<Scene>("here"));
    rt.sceneLoader().prefetch("level");
    ASSERT_TRUE(rt.sceneLoader().loadAsync("level")); // while the read ahead may still run
    // The step must wait for a read that has not finished, since the next lines expect the new
    // scene in place.
    rt.step();
    EXPECT_EQ(rt.activeScene()->name(), "level");
    EXPECT_NE(rt.find("Ahead"), nullptr);

    std::ofstream(path) << "[";
    rt.sceneLoader().prefetch("level");
    // True means only that the name is known and the load was accepted. A bad file comes to light
    // in the step, which reports it on stderr and does not throw.
    ASSERT_TRUE(rt.sceneLoader().loadAsync("level"));
    // Capture starts just before the step, so the text checked is what the step itself printed.
    testing::internal::CaptureStderr();
    rt.step();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rt.activeScene()->name(), "level") << "the running scene stays";
    EXPECT_NE(rt.find("Ahead"), nullptr);
    EXPECT_NE(said.find("cannot load scene 'level'"), std::string::npos) << said;

    // Read well but not buildable: the read ahead works the build out, and the load says why.
    std::ofstream(path) << R"({"objects": [{"name": "Odd", "components": [{"type": "NoSuchPart"}]}]})";
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(4));
    rt.sceneLoader().prefetch("level");
    ASSERT_TRUE(rt.sceneLoader().loadAsync("level"));
    testing::internal::CaptureStderr();
    rt.step();
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(rt.find("Ahead"), nullptr);
    EXPECT_NE(said.find("unknown component 'NoSuchPart'"), std::string::npos) << said;
    std::filesystem::remove(path);
}
