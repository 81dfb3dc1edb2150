// Tweens: pop-in and shrink, replacement of running move/scale tweens, identical tweens,
// value tweens side by side, easing end points, game time and scene end.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/fadable.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/tween/easing.h"
#include "engine/tween/tweener.h"

using namespace eng;

namespace {
class Visual : public Component, public Fadable {
  public:
    // Neither 0 nor 1, so a fade that returns to the object's own alpha can be told from one that
    // ends fully opaque.
    float a = 0.8f;
    float alpha() const override { return a; }
    void setAlpha(float v) override { a = v; }
};

// The scene owns obj and visual. Moving the unique_ptr into the runtime leaves both addresses
// valid, but neither may be used once a test replaces that scene.
struct TweenTest : ::testing::Test {
    void SetUp() override {
        auto s = std::make_unique<Scene>("s");
        obj = &s->createObject("O");
        // Three different values, so a tween that writes the wrong axis or touches z shows up.
        obj->setLocalScale({2, 3, 4});
        visual = &obj->addComponent<Visual>();
        rt.replaceScene(std::move(s));
    }
    Tweener& tw() { return rt.tweener(); }
    Runtime rt;
    SceneObject* obj = nullptr;
    Visual* visual = nullptr;
};
} // namespace

TEST_F(TweenTest, PopInJumpsToZeroWaitsForTheDelayThenGrowsBack) {
    tw().popIn(*obj, 0.5f).setDelay(0.3f);
    EXPECT_EQ(obj->localScale(), (Vec3{0, 0, 4}));
    rt.runFrames(18); // 0.3 s: still waiting
    EXPECT_EQ(obj->localScale(), (Vec3{0, 0, 4}));
    // 28 frames are about 0.47 s: the 0.3 s delay is over and the growth is a third of the way
    // through its 0.5 s.
    rt.runFrames(10);
    EXPECT_GT(obj->localScale().x, 0.5f);
    rt.runFrames(30);
    EXPECT_EQ(obj->localScale(), (Vec3{2, 3, 4}));
    EXPECT_EQ(tw().size(), 0u);
}

TEST_F(TweenTest, ShrinkKeepsZ) {
    tw().scaleXY(*obj, {0, 0}, 0.5f).setEase("easeInExpo");
    rt.runFrames(40);
    EXPECT_EQ(obj->localScale(), (Vec3{0, 0, 4}));
}

TEST_F(TweenTest, LaterScaleTweenReplacesTheRunningOneWhenItBegins) {
    // The press animation: grow for 0.1 s, then return after 0.05 s, which stops the first.
    bool firstCompleted = false;
    tw().scale(*obj, {2.035f, 3.035f, 4}, 0.1f).setEase("easeOutBack").setOnComplete([&] { firstCompleted = true; });
    // Starts at frame 3, while the first tween would need 6 frames to finish. The replaced tween
    // is dropped without its completion callback.
    tw().scale(*obj, {2, 3, 4}, 0.1f).setDelay(0.05f).setEase("linear");
    rt.runFrames(30);
    EXPECT_FALSE(firstCompleted);
    EXPECT_EQ(obj->localScale(), (Vec3{2, 3, 4}));
}

TEST_F(TweenTest, IdenticalTweenIsNotStartedTwice) {
    int completions = 0;
    tw().moveX(*obj, 10, 1.0f).setOnComplete([&] { ++completions; });
    // Both callbacks raise the same counter, so a second running tween would make it 2 by frame
    // 90, half a second past the end.
    tw().moveX(*obj, 10, 1.0f).setOnComplete([&] { ++completions; });
    rt.runFrames(90);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(obj->position().x, 10);
}

TEST_F(TweenTest, MoveChangesOnlyTheNamedWorldCoordinate) {
    obj->setPosition({1, 2, 3});
    tw().moveY(*obj, 7, 0.5f);
    rt.runFrames(40);
    EXPECT_EQ(obj->position(), (Vec3{1, 7, 3}));
}

TEST_F(TweenTest, ValueTweensRunSideBySideAndFadeFromReturnsToOwnAlpha) {
    std::vector<float> a, b;
    tw().value(*obj, 0, 1, 0.5f).setEase("linear").setOnUpdate([&](float v) { a.push_back(v); });
    tw().value(*obj, 1, 0, 0.5f).setEase("linear").setOnUpdate([&](float v) { b.push_back(v); });
    // Alpha drops to the start value at once, before any frame runs; the end value is the 0.8 it
    // had before the call.
    tw().fadeFrom(*obj, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(visual->a, 0.0f);
    rt.runFrames(40);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_FLOAT_EQ(a.back(), 1.0f);
    EXPECT_FLOAT_EQ(b.back(), 0.0f);
    EXPECT_FLOAT_EQ(visual->a, 0.8f);
}

TEST_F(TweenTest, TweensRunOnGameTimeAndEndWithTheScene) {
    tw().moveX(*obj, 5, 0.5f);
    rt.time().timeScale = 0;
    // 100 frames would be well past the 0.5 s duration if the tween ignored timeScale.
    rt.runFrames(100);
    EXPECT_FLOAT_EQ(obj->position().x, 0);
    rt.time().timeScale = 1;
    // Five frames are about 0.08 s of the 0.5 s, so the tween is still running when the scene is
    // replaced and cannot have left the list by finishing.
    rt.runFrames(5);
    EXPECT_GT(obj->position().x, 0);
    rt.replaceScene(std::make_unique<Scene>("next"));
    EXPECT_EQ(tw().size(), 0u);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const std::string& name : easingNames()) {
        EaseFn f = easingByName(name);
        // The tolerance has room for a curve such as 2^(10(t-1)), which gives 1/1024, about
        // 0.00098, at 0.
        EXPECT_NEAR(f(0), 0, 1e-3) << name;
        EXPECT_NEAR(f(1), 1, 1e-3) << name;
    }
    // Lookup ignores case: both spellings give the same function.
    EXPECT_EQ(easingByName("easeoutexpo"), easingByName("easeOutExpo"));
    EXPECT_THROW(easingByName("easeSideways"), std::invalid_argument);
    // easeOutBack overshoots, easeInExpo starts slow.
    EXPECT_GT(easingByName("easeOutBack")(0.7f), 1.0f);
    EXPECT_LT(easingByName("easeInExpo")(0.5f), 0.1f);
}
