// Delayed calls: game time, repetition, time scale 0, cancellation with the scene, errors.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/delayed_call.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

using namespace eng;

namespace {
// Records the frame number of each call, so tests can check when an operation ran as well as how
// often.
class Counter : public Component {
  public:
    void bindOperations(OperationTable& ops) override {
        ops.add("Tick", [this] { ticks.push_back(Runtime::get().time().frameCount); });
        ops.add("Chain", [this] {
            ticks.push_back(Runtime::get().time().frameCount);
            // Schedules itself again from inside its own call, so the pending list must cope with
            // additions while a call runs.
            DelayedCall::invoke(*this, "Chain", 1.0f);
        });
    }
    std::vector<long long> ticks;
};

struct DelayedCallTest : ::testing::Test {
    void SetUp() override {
        auto s = std::make_unique<Scene>("s");
        // The scene owns the component; this raw pointer dangles once another scene replaces it.
        counter = &s->createObject("C").addComponent<Counter>();
        rt.replaceScene(std::move(s));
    }
    Runtime rt;
    Counter* counter = nullptr;
};
} // namespace

TEST_F(DelayedCallTest, OnceAfterTheDelayOfGameTime) {
    DelayedCall::invoke(*counter, "Tick", 1.0f);
    // One second is 60 frames here: nothing after 59, the call on the 60th, and no repeat.
    rt.runFrames(59);
    EXPECT_TRUE(counter->ticks.empty());
    rt.runFrames(1);
    EXPECT_EQ(counter->ticks, (std::vector<long long>{60}));
    rt.runFrames(120);
    EXPECT_EQ(counter->ticks.size(), 1u);
}

TEST_F(DelayedCallTest, RepeatsAtItsPeriodAfterTheFirstDelay) {
    DelayedCall::invokeRepeating(*counter, "Tick", 1.0f, 0.5f);
    rt.runFrames(150);
    // The first delay takes 60 frames, then each 0.5 s period adds 30.
    EXPECT_EQ(counter->ticks, (std::vector<long long>{60, 90, 120, 150}));
}

TEST_F(DelayedCallTest, ARescheduledChainKeepsWholeSecondsWithoutDrift) {
    DelayedCall::invoke(*counter, "Chain", 1.0f);
    rt.runFrames(60 * 45);
    // If every link came one frame late, 2700 frames would hold only 44 calls of 61 frames each.
    ASSERT_EQ(counter->ticks.size(), 45u);
    EXPECT_EQ(counter->ticks.back(), 60 * 45);
}

TEST_F(DelayedCallTest, TimeScaleZeroFreezesPendingCalls) {
    DelayedCall::invoke(*counter, "Tick", 0.5f);
    rt.runFrames(10);
    rt.time().timeScale = 0;
    rt.runFrames(600);
    EXPECT_TRUE(counter->ticks.empty());
    rt.time().timeScale = 1;
    rt.runFrames(20);
    // The delay needs 30 running frames: 10 before the freeze and 20 after. The 600 frozen frames
    // still advance the frame count, giving 630.
    EXPECT_EQ(counter->ticks, (std::vector<long long>{630}));
}

TEST_F(DelayedCallTest, PendingCallsEndWithTheirScene) {
    DelayedCall::invoke(*counter, "Tick", 0.5f);
    EXPECT_TRUE(DelayedCall::isPending(*counter, "Tick"));
    rt.replaceScene(std::make_unique<Scene>("next"));
    EXPECT_EQ(rt.delayedCalls().size(), 0u);
    rt.runFrames(60); // the old component is gone; nothing may run
}

TEST_F(DelayedCallTest, UnknownOperationIsAnErrorWhenScheduled) {
    // The name is checked when the call is scheduled, so a typo surfaces at the caller and not a
    // second later.
    EXPECT_THROW(DelayedCall::invoke(*counter, "NoSuchThing", 1.0f), UnknownOperationError);
    try {
        DelayedCall::invoke(*counter, "NoSuchThing", 1.0f);
    } catch (const UnknownOperationError& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchThing"), std::string::npos);
    }
}

TEST_F(DelayedCallTest, CancelStopsOneOperation) {
    DelayedCall::invokeRepeating(*counter, "Tick", 0.1f, 0.1f);
    rt.runFrames(12);
    DelayedCall::cancel(*counter, "Tick");
    rt.runFrames(60);
    // A period of 0.1 s is 6 frames, so calls ran at frames 6 and 12 before the cancel.
    EXPECT_EQ(counter->ticks.size(), 2u);
}
