// The scene-file reader: objects, transforms, components with bound fields, references by
// path, generators, and the errors that name the file and the culprit.
#include <cstring>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"

using namespace eng;

namespace {
// Has one field of each kind the tests bind. The names given in bindFields are the keys a scene
// file may use, so a key such as 'speeed', which no call asks for, makes the load fail.
class Probe : public Component {
  public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec3 offset;
    SceneObject* other = nullptr;
    // Written in the file as an object path, but bound to the Probe on that object. A path to an
    // object without a Probe is an error.
    Probe* peer = nullptr;
    std::vector<SceneObject*> list;
    std::vector<std::string> names;
    std::vector<float> weights;
    void bindFields(FieldBinder& b) override {
        b.field("count", count);
        b.field("speed", speed);
        b.field("flag", flag);
        b.field("label", label);
        b.field("offset", offset);
        b.field("other", other);
        b.field("peer", peer);
        b.field("list", list);
        b.field("names", names);
        b.field("weights", weights);
    }
};
// Makes the class known by its name, which is what "type" in a scene file refers to.
ENG_REGISTER_COMPONENT(Probe);

/// Binds its fields in an order, and a set, that a test can change between builds.
class Shifty : public Component {
  public:
    // Static, so both Shifty components of a build bind in the same way and a test can set the
    // order before any of them exists.
    static inline bool s_swapped = false, s_skipFirst = false, s_oneBuffer = false;
    static inline int s_fromSlot = 1;
    int first = 0, second = 0;
    int slots[4] = {};
    void bindFields(FieldBinder& b) override {
        // Binds two neighbouring entries, with the index as part of the key: from 1 they are
        // "slot1" and "slot2", from 2 they are "slot2" and "slot3". "slot2" is asked for in both
        // cases, but in a different position. The array has four entries so that index 3 is valid.
        b.numbered("slot", slots, s_fromSlot, s_fromSlot + 1);
        if (s_oneBuffer) {
            // Both names spelt in one buffer: one address, other letters from build to build.
            static char name[8];
            // Visits both fields, starting with the one s_swapped selects: false gives "first"
            // then "second", true the reverse. A reader that remembers names by their address
            // would see the same pointer twice and mix the two up.
            for (bool second_ : {s_swapped, !s_swapped}) {
                std::strcpy(name, second_ ? "second" : "first");
                b.field(name, second_ ? second : first);
            }
            return;
        }
        if (s_swapped) {
            b.field("second", second);
            // When skipped, the name "first" is not asked for at all, so a file that sets it holds
            // a key the component does not know.
            if (!s_skipFirst) b.field("first", first);
        } else {
            if (!s_skipFirst) b.field("first", first);
            b.field("second", second);
        }
    }
};
ENG_REGISTER_COMPONENT(Shifty);

// Parses and builds inside one try, because some faults appear when the text is read and others
// when the objects are made. Without an error it records a failure and returns an empty text. It
// cannot use ASSERT or FAIL, which need a function returning void.
std::string expectLoadError(const std::string& text) {
    try {
        instantiateScene(*parseSceneText(text, "scenes/test.json"), "t");
    } catch (const SceneFileError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error for " << text;
    return "";
}
} // namespace

TEST(SceneFile, ReadsObjectsTransformsAndFields) {
    Runtime rt;
    // "peer" and "list" name Second, which stands later in the file, and "other" names a child of
    // the object itself. So references can be resolved only once all the objects exist.
    auto doc = parseSceneText(R"({"objects": [
      {"name": "Root", "tag": "obstacle", "position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2],
       "children": [{"name": "Kid", "position": [0, 0, 1], "active": false}],
       "components": [{"type": "Probe", "count": 7, "speed": 2.5, "flag": true, "label": "hi",
                       "offset": [1, 0, 0], "other": "Root/Kid", "peer": "Second", "list": ["Root", "Second"]}]},
      {"name": "Second", "components": [{"type": "Probe"}]}
    ]})",
                              "scenes/test.json");
    auto scene = instantiateScene(*doc, "t");
    SceneObject* root = scene->findPath("Root");
    SceneObject* kid = scene->findPath("Root/Kid");
    ASSERT_TRUE(root && kid);
    EXPECT_EQ(root->tag(), "obstacle");
    EXPECT_FALSE(kid->activeSelf());
    // Local (0,0,1) under a parent turned to yaw 90 and scaled 2 lies 2 m along +x.
    Vec3 p = kid->position();
    // Traced: (0,0,1) scaled by 2 is (0,0,2), yaw 90 turns it into (2,0,0), and the parent's
    // (1,2,3) makes it (3,2,3).
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    Probe* probe = root->getComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->label, "hi");
    EXPECT_EQ(probe->other, kid);
    EXPECT_EQ(probe->peer, scene->findPath("Second")->getComponent<Probe>());
    EXPECT_EQ(probe->list.size(), 2u);
}

TEST(SceneFile, EveryBuildOfADocumentIsFreshAndAsTheFileSays) {
    // A level restart builds again from the document read before: what the last attempt did
    // to its objects must not show, and a bad file must fail every build the same way.
    Runtime rt;
    auto doc = parseSceneText(R"({"objects": [
      {"name": "Root", "position": [1, 2, 3], "euler": [0, 90, 0],
       "children": [{"name": "Kid", "active": false}],
       "components": [{"type": "Probe", "count": 7, "speed": 2.5, "flag": true, "label": "hi",
                       "offset": [1, 0, -2], "other": "Root/Kid"},
                      {"type": "Probe", "enabled": false}]}]})",
                              "scenes/test.json");
    // Stays alive to the end of the test, so the second build cannot be given the same memory and
    // the pointer comparison below means something.
    auto first = instantiateScene(*doc, "t");
    Probe* played = first->findPath("Root")->getComponent<Probe>();
    // Changes fields, a position and an active flag after the build. If the document shared any of
    // these with the scene, the second build would show them.
    played->count = 99;
    played->speed = 0;
    played->flag = false;
    played->offset = {};
    played->label = "changed";
    first->findPath("Root")->setLocalPosition({9, 9, 9});
    first->findPath("Root/Kid")->setActive(true);

    auto second = instantiateScene(*doc, "t");
    SceneObject* root = second->findPath("Root");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->components().size(), 2u);
    // Root carries two Probes, so they are taken by index, in file order. The cast relies on the
    // type named in the file.
    auto* probe = static_cast<Probe*>(root->components()[0].get());
    EXPECT_NE(probe, played);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_TRUE(probe->flag);
    EXPECT_FLOAT_EQ(probe->offset.z, -2.0f);
    EXPECT_EQ(probe->label, "hi");
    // The reference must point into the second scene, not at the Kid of the first.
    EXPECT_EQ(probe->other, second->findPath("Root/Kid"));
    EXPECT_FALSE(second->findPath("Root/Kid")->activeSelf());
    EXPECT_FLOAT_EQ(root->position().z, 3.0f);
    EXPECT_NEAR(root->euler().y, 90.0f, 1e-3f);
    EXPECT_FALSE(root->components()[1]->enabled());

    const char* bad =
        R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1, "speeed": 1}]}]})";
    auto badDoc = parseSceneText(bad, "scenes/test.json");
    // A build that does not throw leaves its message empty. The text check below is needed as well
    // as the comparison, since two empty messages would be equal.
    std::string messages[2];
    for (std::string& m : messages) {
        try {
            instantiateScene(*badDoc, "t");
        } catch (const SceneFileError& e) {
            m = e.what();
        }
    }
    EXPECT_NE(messages[0].find("component 'Probe' has no field 'speeed'"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0], messages[1]);
}

TEST(SceneFile, ABuildBindsEachFieldByNameWhateverOrderTheLastBuildAskedIn) {
    Runtime rt;
    auto doc = parseSceneText(R"({"objects": [{"name": "A", "components": [
      {"type": "Shifty", "first": 1, "second": 2, "slot2": 20}, {"type": "Shifty", "second": 5}]}]})",
                              "scenes/test.json");
    // One build of the shared document: how Shifty binds, then the values expected. The suffixes 0
    // and 1 stand for the first and second component entry. first1 is 0 in all rows because the
    // second entry does not give "first", so the default stays. A null error means the build must
    // succeed.
    struct Case {
        bool swapped, skipFirst;
        int fromSlot;
        int first0, second0, first1, second1;
        const char* error;
        bool oneBuffer = false;
    } cases[] = {
        {false, false, 1, 1, 2, 0, 5, nullptr},
        {true, false, 1, 1, 2, 0, 5, nullptr},
        {false, false, 2, 1, 2, 0, 5, nullptr}, // "slot2" asked for where "slot1" was
        {true, true, 1, 0, 2, 0, 5, "component 'Shifty' has no field 'first'"},
        {false, false, 1, 1, 2, 0, 5, nullptr},
        {false, false, 1, 1, 2, 0, 5, nullptr, true},
        {true, false, 1, 1, 2, 0, 5, nullptr, true},
    };
    // All cases build from the same document, so each one after the first follows a build that may
    // have asked in another order. The failing case stands in the middle on purpose: the builds
    // after it show that an error does not spoil the document.
    for (const Case& c : cases) {
        Shifty::s_oneBuffer = c.oneBuffer;
        Shifty::s_swapped = c.swapped;
        Shifty::s_skipFirst = c.skipFirst;
        Shifty::s_fromSlot = c.fromSlot;
        std::string error;
        std::unique_ptr<Scene> scene;
        try {
            scene = instantiateScene(*doc, "t");
        } catch (const SceneFileError& e) {
            error = e.what();
        }
        // A build that is meant to fail leaves no scene to look at, so the value checks are
        // skipped.
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(scene) << error;
        auto& comps = scene->findPath("A")->components();
        auto* s0 = static_cast<Shifty*>(comps[0].get());
        auto* s1 = static_cast<Shifty*>(comps[1].get());
        EXPECT_EQ(s0->first, c.first0);
        EXPECT_EQ(s0->second, c.second0);
        EXPECT_EQ(s1->first, c.first1);
        EXPECT_EQ(s1->second, c.second1);
        // Holds whether the slots were bound from 1 or from 2, since both ranges include "slot2".
        EXPECT_EQ(s0->slots[2], 20);
    }
    // The switches are static and would otherwise carry over into later tests that build a Shifty.
    Shifty::s_swapped = Shifty::s_skipFirst = Shifty::s_oneBuffer = false;
    Shifty::s_fromSlot = 1;
}

TEST(SceneFile, ABuiltDocumentFreesItsValuesAndBuildsAsBeforeFromItsPlan) {
    // A level's parsed values take megabytes: after its first build its restarts build from
    // the plan alone. Every kind of field must come out of it as the file says.
    Runtime rt;
    auto doc = parseSceneText(R"({"objects": [
      {"name": "Root", "components": [
         {"type": "Probe", "count": 7, "speed": 2.5, "flag": true, "label": "hi", "offset": [1, 0, -2],
          "other": "Root/Kid", "peer": "Root/Kid", "list": ["Root", null, "Root/Kid"],
          "names": ["a", "b"], "weights": [0.5, 2]},
         {"type": "Probe", "enabled": false, "other": null, "label": "lo"}],
       "children": [{"name": "Kid", "components": [{"type": "Probe", "label": "hi", "enabled": true}]}]}]})",
                              "scenes/test.json");
    // "hi" stands on both Root and Kid but is listed once. The result is kept to compare with the
    // answers given after the values are freed.
    auto labels = componentTexts(*doc, "Probe", "label");
    EXPECT_EQ(labels, (std::vector<std::string>{"hi", "lo"}));
    EXPECT_TRUE(holdsValues(*doc));
    // The first round builds from the parsed values and frees them; the other two have the plan
    // alone. The same checks in each round show that both ways give the same scene.
    for (int build = 0; build < 3; ++build) {
        SCOPED_TRACE(build);
        auto scene = instantiateScene(*doc, "t");
        EXPECT_FALSE(holdsValues(*doc));
        SceneObject* root = scene->findPath("Root");
        SceneObject* kid = scene->findPath("Root/Kid");
        ASSERT_TRUE(root && kid);
        ASSERT_EQ(root->components().size(), 2u);
        auto* a = static_cast<Probe*>(root->components()[0].get());
        auto* b = static_cast<Probe*>(root->components()[1].get());
        EXPECT_EQ(a->count, 7);
        EXPECT_FLOAT_EQ(a->speed, 2.5f);
        EXPECT_TRUE(a->flag);
        EXPECT_EQ(a->label, "hi");
        EXPECT_FLOAT_EQ(a->offset.z, -2.0f);
        EXPECT_EQ(a->other, kid);
        EXPECT_EQ(a->peer, kid->getComponent<Probe>());
        // A null inside a list keeps its place as a null pointer, so the entries after it do not
        // move up.
        EXPECT_EQ(a->list, (std::vector<SceneObject*>{root, nullptr, kid}));
        EXPECT_EQ(a->names, (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(a->weights, (std::vector<float>{0.5f, 2.0f}));
        // The first entry has no "enabled" key: a component is enabled unless the file says
        // otherwise.
        EXPECT_TRUE(a->enabled());
        EXPECT_FALSE(b->enabled());
        // An explicit null is accepted for an ordinary reference, unlike in a component that calls
        // requireReferences().
        EXPECT_EQ(b->other, nullptr);
        EXPECT_EQ(b->label, "lo");
        EXPECT_TRUE(kid->getComponent<Probe>()->enabled());
        // Asked again after the values are gone, so the texts must come from what the document
        // keeps.
        EXPECT_EQ(componentTexts(*doc, "Probe", "label"), labels);
    }
}

TEST(SceneFile, ErrorsNameTheFileAndTheCulprit) {
    // mustMention is a part of the message, not all of it, so the wording around it may change
    // without breaking the test.
    struct Case {
        const char* text;
        const char* mustMention;
    };
    // Each text holds a single fault. In the 'peer' case object B exists but has no Probe, so the
    // path is found and the component is not. In the 'count' case 99999999999 is a whole number,
    // but above 2147483647, the largest a 32-bit int can hold.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "unknown component 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speeed": 1}]}]})",
         "no field 'speeed'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "A/Missing"}]}]})",
         "missing object 'A/Missing'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "seven"}]}]})",
         "field 'count'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": "B"}]}, {"name": "B"}]})",
         "field 'peer'"},
        {R"({"objects": [{"generate": "noSuchGenerator"}]})", "unknown generator 'noSuchGenerator'"},
        {R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", "unknown key 'positon'"},
        {R"({"objects": [)", "not valid JSON"},
        // Values of the wrong kind name the key and the object, not the JSON library's words.
        {R"({"objects": [{"name": "A", "tag": 5}]})", "object 'A': 'tag' must be a text, not a number"},
        {R"({"objects": [{"name": "A", "active": "yes"}]})", "object 'A': 'active' must be true or false"},
        {R"({"objects": [{"name": "A", "position": [0, "up", 0]}]})",
         "object 'A' position must hold numbers"},
        {R"({"objects": [{"name": 7}]})", "'name' must be a text"},
        {R"({"objects": [{"name": "A", "components": [{"type": 3}]}]})", "'type' must be a text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "enabled": 1}]}]})",
         "'enabled' must be"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "offset": [1, null, 0]}]}]})",
         "field 'offset' must be a list of three numbers"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 99999999999}]}]})",
         "field 'count' is beyond a 32-bit"},
        {R"({"objects": [{"generate": 12}]})", "'generate' must be a text"},
        // A child's faults name its whole path; entries missing what they need say so.
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "scale": [1, 1]}]}]})",
         "object 'A/B' scale must be a list of three numbers"},
        {R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})", "object 'A': a child has no name"},
        {R"({"objects": [{"name": "A", "components": [{"mesh": "box"}]}]})",
         "object 'A': a component entry has no 'type'"},
    };
    // The file name is checked in all cases, for faults found while parsing as well as for those
    // found while building.
    for (const Case& c : cases) {
        std::string msg = expectLoadError(c.text);
        EXPECT_NE(msg.find("scenes/test.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.mustMention), std::string::npos) << msg;
    }
}

TEST(SceneFile, GeneratorsExpandIntoObjects) {
    // A generator gets its own entry from the file and returns a list of objects that take the
    // entry's place. Keys such as "count" are for the generator alone and are not checked as
    // object keys.
    registerSceneGenerator("row", [](const nlohmann::json& e) {
        nlohmann::json out = nlohmann::json::array();
        for (int i = 0; i < e.value("count", 0); ++i)
            out.push_back({{"name", "Box" + std::to_string(i)}, {"position", {i * 2.0, 0, 0}}});
        return out;
    });
    Runtime rt;
    // The generator stands inside "children", so its boxes become children of Street and are found
    // by path below it.
    auto scene = instantiateScene(
        *parseSceneText(R"({"objects": [{"name": "Street", "children": [{"generate": "row", "count": 3}]}]})",
                        "x"),
        "t");
    ASSERT_NE(scene->findPath("Street/Box2"), nullptr);
    // Box2 has i = 2, so x is 2 * 2.0 = 4. Street has no position of its own, which makes the
    // world position equal to the local one.
    EXPECT_FLOAT_EQ(scene->findPath("Street/Box2")->position().x, 4.0f);
}

TEST(SceneFile, GeneratorsMadeSideBySideKeepTheFilesOrderAndItsFirstError) {
    // A slow first generator must still come first, and of two failing generators the one
    // earlier in the file is reported.
    registerSceneGenerator("named", [](const nlohmann::json& e) {
        // Long enough that generators running beside this one will normally finish first, so an
        // order taken from finishing times would show.
        if (e.value("slow", false)) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // An ordinary exception, not a SceneFileError. The reader has to turn it into one, since
        // that is what the test catches.
        if (e.contains("fail")) throw std::runtime_error(e["fail"].get<std::string>());
        nlohmann::json inner = {{"generate", "row"}, {"count", 1}}; // made by a generator: in its turn
        return nlohmann::json::array({{{"name", e["name"]}, {"children", {inner}}}});
    });
    // Registered here as well, so this test does not depend on the earlier one having run.
    registerSceneGenerator("row", [](const nlohmann::json& e) {
        nlohmann::json out = nlohmann::json::array();
        for (int i = 0; i < e.value("count", 0); ++i)
            out.push_back({{"name", "Box" + std::to_string(i)}});
        return out;
    });
    // Generators stand at the top level and inside Mid, next to a plain child, so both lists have
    // to keep their order.
    auto doc = parseSceneText(R"({"objects": [
        {"generate": "named", "name": "A", "slow": true},
        {"name": "Mid", "children": [{"generate": "named", "name": "B"}, {"name": "Plain"}]},
        {"generate": "named", "name": "C"}]})",
                              "x");
    Runtime rt;
    auto scene = instantiateScene(*doc, "t");
    std::vector<std::string> roots;
    for (auto& r : scene->roots())
        roots.push_back(r->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"A", "Mid", "C"}));
    ASSERT_EQ(scene->findPath("Mid")->children().size(), 2u);
    EXPECT_EQ(scene->findPath("Mid")->children()[0]->name(), "B");
    // Box0 comes from the "row" entry that "named" returned, which shows that generated entries
    // are expanded in turn.
    EXPECT_NE(scene->findPath("A/Box0"), nullptr);

    try {
        // The first entry sleeps before it throws, while the second can throw at once. The error
        // that happens first in time is therefore usually not the one to report.
        parseSceneText(R"({"objects": [{"generate": "named", "name": "A", "slow": true, "fail": "first"},
                                       {"generate": "named", "name": "B", "fail": "second"}]})",
                       "bad.json");
        FAIL() << "no error";
    } catch (const SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find("first"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("second"), std::string::npos) << e.what();
    }
    // What a generator made is expanded beside it, but a fault in it is named where the file's
    // expansion meets it.
    registerSceneGenerator("broken", [](const nlohmann::json&) { return nlohmann::json::array({7}); });
    try {
        // A expands without fault and comes first. The error must still lead to the entry below
        // Mid.
        parseSceneText(R"({"objects": [{"generate": "named", "name": "A"},
                                       {"name": "Mid", "children": [{"generate": "broken"}]}]})",
                       "bad.json");
        FAIL() << "no error";
    } catch (const SceneFileError& e) {
        // The generator's name in angle brackets stands in the path where an object's name would
        // be, because the faulty entry has no name.
        EXPECT_NE(std::string(e.what()).find("object entry at objects/Mid/<broken> is not a JSON object"),
                  std::string::npos)
            << e.what();
    }
}

TEST(SceneFile, TextsNameWhatTheExpandedSceneMentions) {
    // Copies its "face" key into a Probe's label, so the text checked below reaches the scene only
    // through the generator.
    registerSceneGenerator("signs", [](const nlohmann::json& e) {
        return nlohmann::json::array(
            {{{"name", "Sign"}, {"components", {{{"type", "Probe"}, {"label", e.value("face", "")}}}}}});
    });
    auto doc = parseSceneText(R"({"objects": [{"name": "Street", "tag": "Road", "children": [
        {"name": "Deep", "components": [{"type": "Probe", "names": ["in-a-list"], "count": 3}]},
        {"generate": "signs", "face": "from-generator"}]}]})",
                              "x");
    // Read from the document alone; no scene is built in this test.
    auto texts = textsOf(*doc);
    ASSERT_NE(texts, nullptr);
    // Covers object names, a tag, an entry in a list field and a label from a generator, at
    // different depths.
    for (const char* t : {"Street", "Road", "Deep", "in-a-list", "Sign", "from-generator"})
        EXPECT_EQ(texts->count(t), 1u) << t;
    EXPECT_EQ(texts->count("signs"), 0u) << "the generator entry is gone once expanded";
    // The number 3 is a field value in the file, but only texts are collected, so it does not turn
    // up as "3".
    EXPECT_EQ(texts->count("3"), 0u);
}

TEST(SceneFile, NestingIsLimitedWithAClearError) {
    // Opens an object and its child list per level, closes them again, then closes the outer list.
    // One level gives {"objects": [{"name": "n", "children": []}]}. The text is valid JSON at any
    // depth, so the nesting is the sole fault.
    auto nested = [](int levels) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < levels; ++i)
            text += R"({"name": "n", "children": [)";
        for (int i = 0; i < levels; ++i)
            text += "]}";
        return text + "]}";
    };
    Runtime rt;
    EXPECT_NO_THROW(instantiateScene(*parseSceneText(nested(60), "scenes/deep.json"), "t"));
    // The limit lies between 60, which loads, and 65, the first depth refused here. The much
    // deeper ones must end in the same kind of message, not in a crash.
    for (int levels : {65, 120, 10000}) {
        std::string msg = expectLoadError(nested(levels));
        EXPECT_NE(msg.find("nest"), std::string::npos) << levels << ": " << msg;
    }
}

namespace {
// Has two references that must be given and one that may be left out.
class NeedsItsObjects : public Component {
  public:
    SceneObject* target = nullptr;
    Probe* probe = nullptr;
    SceneObject* extra = nullptr;
    void bindFields(FieldBinder& b) override {
        // Called ahead of the fields. With it, a reference bound by field() may be neither absent
        // nor null; optional() takes "extra" out of that rule.
        b.requireReferences();
        b.field("target", target);
        b.field("probe", probe);
        b.optional("extra", extra);
    }
};
ENG_REGISTER_COMPONENT(NeedsItsObjects);
} // namespace

TEST(SceneFile, ReferencesAComponentNeedsMustBeThere) {
    Runtime rt;
    // The good case leaves "extra" out, so it also shows that an optional reference may be absent.
    EXPECT_NO_THROW(
        instantiateScene(*parseSceneText(R"({"objects": [{"name": "P", "components": [{"type": "Probe"}]},
        {"name": "A", "components": [{"type": "NeedsItsObjects", "target": "P", "probe": "P"}]}]})",
                                         "scenes/test.json"),
                         "t"));
    // Without "target", without "probe", and with "target" given as null. Null counts as missing
    // here.
    for (const char* fields : {R"("probe": "P")", R"("target": "P")", R"("target": null, "probe": "P")"}) {
        std::string msg =
            expectLoadError(std::string(R"({"objects": [{"name": "P", "components": [{"type": "Probe"}]},
            {"name": "A", "components": [{"type": "NeedsItsObjects", )") +
                            fields + "}]}]}");
        // The text stops before the field's name, because the cases lack different fields.
        EXPECT_NE(msg.find("component 'NeedsItsObjects': field '"), std::string::npos) << msg;
        EXPECT_NE(msg.find("is missing"), std::string::npos) << msg;
    }
}

// A scene with many subtrees is planned on several threads: every object and field still comes
// out where the file puts it, and of several faults the first in the file is the one reported.
TEST(SceneFile, LargeScenesBuildAsWrittenAndReportTheirFirstFault) {
    // Writes a city of 60 streets with one Lamp each, then an object 'Last' with the misspelt key
    // 'positon'. A faultyStreet of 0 to 59 also puts the key named by fault on that street's lamp;
    // -1 matches no street.
    auto streets = [](int faultyStreet, const std::string& fault) {
        nlohmann::json city = {{"name", "City"}, {"children", nlohmann::json::array()}};
        for (int i = 0; i < 60; ++i) {
            // The street's number goes into the position, the count and the label, so a lamp that
            // ends up in the wrong place gives itself away.
            nlohmann::json lamp = {
                {"name", "Lamp"},
                {"position", {i, 0, 0}},
                {"components", {{{"type", "Probe"}, {"count", i}, {"label", "s" + std::to_string(i)}}}}};
            if (i == faultyStreet) lamp[fault] = 1;
            city["children"].push_back({{"name", "Street" + std::to_string(i)}, {"children", {lamp}}});
        }
        nlohmann::json last = {{"name", "Last"}, {"positon", {0, 0, 0}}};
        return nlohmann::json{{"objects", {city, last}}}.dump();
    };
    Runtime rt;
    std::string clean = streets(-1, "");
    // Mends the one misspelt key. The search cannot stop at a lamp, since "position" does not
    // contain "positon".
    clean.replace(clean.find("positon"), 7, "position");
    auto scene = instantiateScene(*parseSceneText(clean, "x"), "t");
    // The two ends and the middle, so that streets far apart in the file are looked at.
    for (int i : {0, 31, 59}) {
        SceneObject* lamp = scene->findPath("City/Street" + std::to_string(i) + "/Lamp");
        ASSERT_NE(lamp, nullptr) << i;
        EXPECT_FLOAT_EQ(lamp->localPosition().x, static_cast<float>(i));
        auto* probe = lamp->getComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->count, i);
        EXPECT_EQ(probe->label, "s" + std::to_string(i));
    }
    // With the streets in order, the fault at the very end of the file must still be found.
    EXPECT_NE(expectLoadError(streets(-1, "")).find("object 'Last': unknown key 'positon'"),
              std::string::npos);
    // Now there are two faults, the street's and the one in 'Last'. The street comes first in the
    // file and must be the one named, whether it stands early or late among the 60.
    for (int street : {3, 40}) {
        std::string msg = expectLoadError(streets(street, "colour"));
        EXPECT_NE(msg.find("object 'City/Street" + std::to_string(street) + "/Lamp': unknown key 'colour'"),
                  std::string::npos)
            << msg;
    }
}
