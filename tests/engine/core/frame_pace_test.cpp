// The frame pace: whole frames per drawn frame. Every frame keeps its own length at any pace,
// a held world still reads input and draws, and a scene request ends the drawn frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/system.h"
#include "engine/input/input.h"

using namespace eng;

namespace {
/// Notes the game seconds of every frame it sees.
class FrameLog : public Component {
  public:
    std::vector<float>* steps = nullptr;
    bool askForNext = false; ///< asks for scene "next" in its next frame
    void update() override {
        steps->push_back(Runtime::get().time().deltaTime);
        if (askForNext) Runtime::get().sceneLoader().load("next");
        askForNext = false;
    }
};

/// Counts input polls and draws.
class CountingSystem : public System {
  public:
    int polls = 0, draws = 0;
    void pollInput() override { ++polls; }
    void draw() override { ++draws; }
};

/// Always gives the same frame length, as a replay of a windowed attempt would.
class FixedTap : public FrameStepTap {
  public:
    float frameStep(float) override { return 0.02f; }
};

struct FramePaceTest : ::testing::Test {
    Runtime rt;
    CountingSystem sys;
    std::vector<float> steps;
    FrameLog* log = nullptr;
    void SetUp() override {
        rt.addSystem(&sys);
        auto scene = std::make_unique<Scene>("s");
        log = &scene->createObject("Log").addComponent<FrameLog>();
        log->steps = &steps;
        rt.replaceScene(std::move(scene));
    }
    void TearDown() override { rt.time().framePace = 1; }
};
} // namespace

TEST_F(FramePaceTest, FramesPerDrawnFrameFollowThePaceAndKeepTheirLength) {
    FixedTap tap;
    rt.setFrameStepTap(&tap);
    struct Case {
        float pace;
        int drawn;
        size_t frames;
    } cases[] = {{1, 4, 4}, {2, 4, 8}, {0.5f, 4, 2}, {0, 4, 0}};
    for (const Case& c : cases) {
        steps.clear();
        sys.polls = sys.draws = 0;
        rt.time().framePace = c.pace;
        double gameTime = rt.time().time;
        for (int i = 0; i < c.drawn; ++i)
            rt.step();
        EXPECT_EQ(steps.size(), c.frames) << "pace " << c.pace;
        for (float dt : steps)
            EXPECT_EQ(dt, 0.02f) << "pace " << c.pace;
        EXPECT_NEAR(rt.time().time - gameTime, 0.02 * static_cast<double>(c.frames), 1e-6)
            << "pace " << c.pace;
        EXPECT_EQ(sys.polls, c.drawn) << "input is read once per drawn frame, held or not";
        EXPECT_EQ(sys.draws, c.drawn);
    }
    rt.setFrameStepTap(nullptr);
}

TEST_F(FramePaceTest, ASceneRequestEndsTheDrawnFrame) {
    rt.sceneLoader().registerBuilder("next", [] { return std::make_unique<Scene>("next"); });
    rt.time().framePace = 2;
    rt.step();
    ASSERT_EQ(steps.size(), 2u);
    log->askForNext = true;
    steps.clear();
    rt.step(); // the request in the first frame stops the second on the old scene
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(rt.activeScene()->name(), "next");
}

TEST_F(FramePaceTest, AHeldFrameUsesUpThePressesOfItsDrawnFrame) {
    Input::reset();
    rt.time().framePace = 0;
    rt.step();
    Input::beginFrame();
    Input::setPointer({10, 10}, true);
    rt.step();
    EXPECT_TRUE(Input::pointerDown()) << "seen by the held frame";
    Input::beginFrame();
    EXPECT_FALSE(Input::pointerDown()) << "and not again by the next drawn frame";
    Input::reset();
}
