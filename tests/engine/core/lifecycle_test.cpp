// The order of component callbacks at scene start, on activation and across scene changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

using namespace eng;

namespace {
// Shared by the recorders of one test, in call order. Tests clear it between phases, so an
// expectation covers just the callbacks since the last clear.
std::vector<std::string> g_log;

/// Records every callback as "<tag>.<callback>".
class Recorder : public Component {
  public:
    explicit Recorder(std::string tag) : m_tag(std::move(tag)) {}
    void loaded() override { g_log.push_back(m_tag + ".loaded"); }
    void awake() override { g_log.push_back(m_tag + ".awake"); }
    void onEnable() override { g_log.push_back(m_tag + ".enable"); }
    void start() override { g_log.push_back(m_tag + ".start"); }
    void update() override { g_log.push_back(m_tag + ".update"); }
    void onDisable() override { g_log.push_back(m_tag + ".disable"); }
    void onDestroy() override { g_log.push_back(m_tag + ".destroy"); }

  private:
    std::string m_tag;
};

/// Activates another object in its first stage.
class Activator : public Recorder {
  public:
    Activator(std::string tag, SceneObject* target) : Recorder(std::move(tag)), m_target(target) {}
    // Logs its own awake before it wakes the target, so the target's awake and enable land between
    // this component's awake and enable.
    void awake() override {
        Recorder::awake();
        m_target->setActive(true);
    }

  private:
    // Not owned: the target must still exist when awake() runs. The test passes an object of the
    // same scene.
    SceneObject* m_target;
};

// gtest makes a new fixture, and so a new Runtime, for each test. The log is a global that
// outlives them, so SetUp empties what an earlier test left.
struct LifecycleTest : ::testing::Test {
    void SetUp() override { g_log.clear(); }
    Runtime rt;
};
} // namespace

TEST_F(LifecycleTest, FirstStageRunsOnEveryComponentBeforeAnySecondStage) {
    auto scene = std::make_unique<Scene>("s");
    SceneObject& a = scene->createObject("A");
    a.addComponent<Recorder>("a1");
    a.addComponent<Recorder>("a2");
    SceneObject& b = a.createChild("B");
    b.addComponent<Recorder>("b");
    scene->createObject("C").addComponent<Recorder>("c");
    rt.replaceScene(std::move(scene));
    // Three passes over the scene, parents before children and objects in creation order. The
    // first gives loaded to all four. The second gives awake and enable as a pair, one component
    // after another, and the third gives start.
    std::vector<std::string> want = {"a1.loaded", "a2.loaded", "b.loaded",  "c.loaded",  "a1.awake",
                                     "a1.enable", "a2.awake",  "a2.enable", "b.awake",   "b.enable",
                                     "c.awake",   "c.enable",  "a1.start",  "a2.start", "b.start",
                                     "c.start"};
    EXPECT_EQ(g_log, want);
}

TEST_F(LifecycleTest, InactiveObjectStartsWhenFirstActivated) {
    auto scene = std::make_unique<Scene>("s");
    SceneObject& hidden = scene->createObject("Hidden");
    hidden.addComponent<Recorder>("h");
    hidden.setActive(false);
    scene->createObject("Other").addComponent<Recorder>("o");
    rt.replaceScene(std::move(scene));
    // An inactive object still gets loaded, but awake, enable and start wait for its activation.
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.loaded", "o.loaded", "o.awake", "o.enable", "o.start"}));

    g_log.clear();
    rt.step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"o.update"}));

    g_log.clear();
    SceneObject* h = rt.activeScene()->findPath("Hidden");
    h->setActive(true);
    // setActive() runs awake and enable before it returns; start is left to the next step.
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.awake", "h.enable"}));
    rt.step();
    // start() comes before the first update of the newly active component.
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.awake", "h.enable", "h.start", "h.update", "o.update"}));

    g_log.clear();
    // The second activation repeats neither awake nor start. Those come once in a component's
    // life, while enable follows each disable.
    h->setActive(false);
    h->setActive(true);
    rt.step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.disable", "h.enable", "h.update", "o.update"}));
}

TEST_F(LifecycleTest, ObjectActivatedDuringFirstStageStartsInTheSameSceneStart) {
    auto scene = std::make_unique<Scene>("s");
    SceneObject& car = scene->createObject("Car");
    car.addComponent<Recorder>("car");
    car.setActive(false);
    // Car is created before Chooser, so the awake pass has gone by Car when Chooser activates it.
    // Car must wake inside that setActive() call and still join the start pass, where scene order
    // puts car.start first.
    scene->createObject("Chooser").addComponent<Activator>("chooser", &car);
    rt.replaceScene(std::move(scene));
    std::vector<std::string> want = {"car.loaded",  "chooser.loaded", "chooser.awake", "car.awake",
                                     "car.enable",  "chooser.enable", "car.start",     "chooser.start"};
    EXPECT_EQ(g_log, want);
}

TEST_F(LifecycleTest, ChildOfInactiveParentStaysAsleepUntilTheParentWakes) {
    auto scene = std::make_unique<Scene>("s");
    SceneObject& parent = scene->createObject("P");
    // The parent is switched off before the child exists, so the child is created below an
    // inactive object.
    parent.setActive(false);
    parent.createChild("Kid").addComponent<Recorder>("kid");
    rt.replaceScene(std::move(scene));
    EXPECT_FALSE(rt.activeScene()->findPath("P/Kid")->activeInHierarchy());
    EXPECT_EQ(g_log, (std::vector<std::string>{"kid.loaded"}));
    // Waking the parent reaches down to the child at once. No start is logged because no step has
    // run yet.
    rt.activeScene()->findPath("P")->setActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"kid.loaded", "kid.awake", "kid.enable"}));
}

TEST_F(LifecycleTest, UnloadDisablesThenDestroys) {
    auto scene = std::make_unique<Scene>("s");
    scene->createObject("A").addComponent<Recorder>("a");
    rt.replaceScene(std::move(scene));
    // Drops the start-up callbacks, leaving what the unload adds.
    g_log.clear();
    rt.replaceScene(std::make_unique<Scene>("next"));
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.disable", "a.destroy"}));
}

TEST(Lifecycle, ALiveComponentIsFoundByItsIdUntilItIsGone) {
    // Thousands made and freed together, as a level restart does, across many pages of ids;
    // one kept from the first batch must still be found, the freed ones never.
    auto keeper = std::make_unique<Component>();
    // Ids are kept as plain numbers because they are looked up after their components are gone.
    std::vector<unsigned long long> freed;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<Component>> batch;
        for (int i = 0; i < 9000; ++i)
            batch.push_back(std::make_unique<Component>());
        // The whole batch is alive here, so two components sharing an id would fail: one lookup
        // cannot return both. The batch is freed at the end of the round, before the next one is
        // made.
        for (auto& c : batch)
            ASSERT_EQ(findLiveComponent(c->id()), c.get());
        for (auto& c : batch)
            freed.push_back(c->id());
    }
    for (unsigned long long id : freed)
        ASSERT_EQ(findLiveComponent(id), nullptr) << id;
    EXPECT_EQ(findLiveComponent(keeper->id()), keeper.get());
    EXPECT_EQ(findLiveComponent(0), nullptr);
    EXPECT_EQ(findLiveComponent(~0ull), nullptr);
    // Copied first, since keeper is null after reset().
    unsigned long long id = keeper->id();
    keeper.reset();
    EXPECT_EQ(findLiveComponent(id), nullptr);
}
