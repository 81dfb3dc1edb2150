/*
 * Feeds the shared input state by hand through its setters and checks what a game would read back:
 * press and release edges, held states, axes and the vibration count. An edge is readable from the
 * call that causes it until beginFrame closes the frame, while held states last until a release.
 * The state belongs to Input itself and not to an object, so it would pass from one test to the
 * next if the fixture did not reset it.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/input.h"

using namespace eng;

namespace {
class InputTest : public ::testing::Test {
  protected:
    // Reset on both sides: a test starts clean whatever ran before it, and leaves nothing held for
    // tests in other fixtures.
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
};

struct PointerFrame {
    bool down, up, held;
};
// Checks the three pointer flags together; the frame number only labels a failure.
void expectPointer(PointerFrame want, int frame) {
    EXPECT_EQ(Input::pointerDown(), want.down) << "frame " << frame;
    EXPECT_EQ(Input::pointerUp(), want.up) << "frame " << frame;
    EXPECT_EQ(Input::pointerHeld(), want.held) << "frame " << frame;
}
} // namespace

TEST_F(InputTest, PointerDownUpAndHeldAcrossFrames) {
    // In the frame of the press, down and held are both true.
    Input::setPointer({100, 50}, true);
    expectPointer({true, false, true}, 0);
    EXPECT_EQ(Input::pointerPosition(), Vec2(100, 50));
    Input::beginFrame();
    expectPointer({false, false, true}, 1);
    Input::setPointer({120, 50}, true); // moving while held is not a new press
    expectPointer({false, false, true}, 1);
    Input::beginFrame();
    Input::setPointer({120, 50}, false);
    expectPointer({false, true, false}, 2);
    Input::beginFrame();
    expectPointer({false, false, false}, 3);
    // Down and up before one frame: the frame sees both, and nothing is held after.
    Input::setPointer({5, 5}, true);
    Input::setPointer({5, 5}, false);
    expectPointer({true, true, false}, 4);
}

TEST_F(InputTest, KeysHeldAcrossFramesGoDownOnlyOnTheFirst) {
    Input::setKey("Up", true);
    // beginFrame ends each pass, so frame 0 reads the fresh press and frames 1 to 3 only the hold.
    // The key is still held after the loop, which the next press relies on.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_TRUE(Input::keyHeld("Up")) << frame;
        EXPECT_EQ(Input::keyDown("Up"), frame == 0) << frame;
        EXPECT_EQ(Input::axis("Vertical"), 1.0f) << frame;
        Input::beginFrame();
    }
    Input::setKey("Up", true); // pressing a held key again is no new press
    EXPECT_FALSE(Input::keyDown("Up"));
    Input::setKey("up", false); // names compare without case
    EXPECT_FALSE(Input::keyHeld("Up"));
    EXPECT_TRUE(Input::keyUp("UP"));
    EXPECT_FALSE(Input::keyDown("Up"));
    Input::beginFrame();
    EXPECT_FALSE(Input::keyUp("Up"));
}

TEST_F(InputTest, AxesFromKeysGamepadAndOverrides) {
    // Each row gives the keys and pad values fed in, then the two axes expected. Opposite keys
    // cancel to 0, and stick Y is flipped, so -0.25 reads as 0.25. Triggers count as right minus
    // left: 0.75 - 0.25 = 0.5. A key with the stick at 0.5 reads 1, not 1.5.
    struct Case {
        const char* keys[2];
        float stickX, stickY, rt, lt;
        float horizontal, vertical;
    } cases[] = {
        {{"Right", nullptr}, 0, 0, 0, 0, 1, 0},
        {{"A", "Left"}, 0, 0, 0, 0, -1, 0},
        {{"Left", "D"}, 0, 0, 0, 0, 0, 0},
        {{"S", nullptr}, 0, 0, 0, 0, 0, -1},
        {{nullptr, nullptr}, 0.5f, -0.25f, 0, 0, 0.5f, 0.25f},
        {{"Right", nullptr}, 0.5f, 0, 0, 0, 1, 0},
        {{nullptr, nullptr}, 0, 0, 0.75f, 0.25f, 0, 0.5f},
        {{"Gamepad dpleft", nullptr}, 0, 0, 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        // Without this, keys of earlier rows would stay held: "Right" from the first row would
        // cancel "A" in the second.
        Input::reset();
        for (const char* k : c.keys)
            if (k) Input::setKey(k, true);
        Input::setGamepadAxis("Stick X", c.stickX);
        Input::setGamepadAxis("Stick Y", c.stickY);
        Input::setGamepadAxis("Right Trigger", c.rt);
        Input::setGamepadAxis("Left Trigger", c.lt);
        EXPECT_FLOAT_EQ(Input::axis("Horizontal"), c.horizontal) << (c.keys[0] ? c.keys[0] : "-");
        EXPECT_FLOAT_EQ(Input::axis("Vertical"), c.vertical) << (c.keys[0] ? c.keys[0] : "-");
    }
    EXPECT_FLOAT_EQ(Input::axis("Throttle"), 0);
    // An active override wins over the held key; once switched off, its value of 0 is ignored and
    // the key's 1 shows again.
    Input::setAxisOverride("Vertical", -0.5f, true);
    Input::setKey("Up", true);
    EXPECT_FLOAT_EQ(Input::axis("Vertical"), -0.5f);
    Input::setAxisOverride("Vertical", 0, false);
    EXPECT_FLOAT_EQ(Input::axis("Vertical"), 1);
    // An unknown axis name reads as 0.
    EXPECT_EQ(Input::axis("No Such Axis"), 0);
}

TEST_F(InputTest, MouseXIsThisFramesMotionOverTen) {
    Input::setPointer({10, 10}, true);
    // Motions within a frame add up: (30 - 5) / 10 = 2.5.
    Input::addPointerMotion(30);
    Input::addPointerMotion(-5);
    EXPECT_FLOAT_EQ(Input::axis("Mouse X"), 2.5f);
    EXPECT_EQ(Input::pointerPosition(), Vec2(10, 10)); // motion does not move the pointer
    Input::beginFrame();
    EXPECT_FLOAT_EQ(Input::axis("Mouse X"), 0);
    Input::addPointerMotion(-40);
    EXPECT_FLOAT_EQ(Input::axis("Mouse X"), -4);
}

TEST_F(InputTest, VibrationIsCountedAndRumbles) {
    int rumbles = 0;
    // The handler holds a reference to a local, so it must be gone before the test returns.
    Input::setRumbleHandler([&] { ++rumbles; });
    Input::vibrate();
    Input::vibrate();
    EXPECT_EQ(Input::vibrationCount(), 2);
    EXPECT_EQ(rumbles, 2);
    // With an empty handler a vibration is still counted.
    Input::setRumbleHandler({});
    Input::vibrate();
    EXPECT_EQ(Input::vibrationCount(), 3);
    Input::reset();
    EXPECT_EQ(Input::vibrationCount(), 0);
}

TEST_F(InputTest, ScriptedInputBetweenRuntimeFrames) {
    // The session's order: step, beginFrame, script feeds, [the window owner's beginFrame],
    // next step. The second beginFrame of the same gap must not eat the script's press.
    Runtime rt;
    rt.step();
    Input::beginFrame();
    Input::setKey("Space", true);
    Input::setPointer({1, 2}, true);
    Input::addPointerMotion(20);
    Input::beginFrame();
    rt.step();
    EXPECT_TRUE(Input::keyDown("Space"));
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_FLOAT_EQ(Input::axis("Mouse X"), 2);
    // The step above has seen the press, so this call does end it: the edges and the motion go,
    // the held states stay.
    Input::beginFrame();
    rt.step();
    EXPECT_FALSE(Input::keyDown("Space"));
    EXPECT_TRUE(Input::keyHeld("Space"));
    EXPECT_FALSE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_FLOAT_EQ(Input::axis("Mouse X"), 0);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    Input::setKey("W", true);
    Input::setPointer({3, 3}, true);
    Input::setGamepadAxis("Stick X", 1);
    // Ends the frame of the press, so the edges checked below come from releaseAll alone.
    Input::beginFrame();
    Input::releaseAll();
    EXPECT_FALSE(Input::keyHeld("W"));
    EXPECT_TRUE(Input::keyUp("W"));
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::axis("Horizontal"), 0);
}
