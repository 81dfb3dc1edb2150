/*
 * Hands SDL events to the backend and checks what arrives in the shared Input state. Mouse,
 * finger, key and focus events are built by hand and passed straight to handleEvent, while the
 * gamepad test attaches a virtual pad and lets SDL's own queue deliver its events. Input is reset
 * around each test because it outlives the backend object.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/input/sdl_input.h"

using namespace eng;

namespace {

class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }

    // SDL_Event is a union, so each of these builders fills only the member that belongs to its
    // event type.
    SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event key(bool down, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    // Positions and dx are fractions of the window, as SDL reports touches, not pixels.
    SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.dx = dx;
        return e;
    }
    /// Pumps SDL's queue through the backend.
    void pump() {
        // Values set on a virtual pad become events only when SDL updates its joysticks, so a test
        // must pump after setting them and before reading Input.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            in.handleEvent(e);
    }

    // Built before SetUp and destroyed after TearDown, so both resets happen while the backend is
    // alive.
    SdlInput in;
};

// A global, because SDL calls a plain function and the pad's user data is left null.
int g_rumbles = 0;
int SDLCALL countRumble(void*, Uint16, Uint16) {
    ++g_rumbles;
    return 0;
}

} // namespace

TEST_F(SdlInputTest, MouseIsThePrimaryPointerAndMovesMouseX) {
    // The right button must not press the pointer; only the left one does.
    in.handleEvent(mouseButton(true, 40, 30, SDL_BUTTON_RIGHT));
    EXPECT_FALSE(Input::pointerHeld());
    in.handleEvent(mouseButton(true, 40, 30));
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(40, 30));
    Input::beginFrame();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 65;
    move.motion.y = 30;
    // Matches the move from x = 40 to 65; 25 over ten gives 2.5.
    move.motion.xrel = 25;
    in.handleEvent(move);
    EXPECT_FLOAT_EQ(Input::axis("Mouse X"), 2.5f);
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerDown());
    in.handleEvent(mouseButton(false, 65, 30));
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vec2(65, 30));
}

TEST_F(SdlInputTest, FirstFingerIsThePointerInWindowPixels) {
    // The size turns fractions into pixels: 0.5 * 800 = 400 and 0.25 * 600 = 150.
    in.setWindowSize(800, 600);
    in.handleEvent(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    in.handleEvent(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)); // a second finger is ignored
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(400, 150));
    Input::beginFrame();
    // 0.1 of 800 pixels is 80, over ten gives 8.
    in.handleEvent(finger(SDL_FINGERMOTION, 7, 0.6f, 0.25f, 0.1f));
    EXPECT_FLOAT_EQ(Input::axis("Mouse X"), 8);
    // Lifting the ignored finger leaves the pointer held; only finger 7 can release it.
    in.handleEvent(finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    EXPECT_TRUE(Input::pointerHeld());
    in.handleEvent(finger(SDL_FINGERUP, 7, 0.6f, 0.25f));
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(SdlInputTest, KeysBySdlNameIgnoringRepeats) {
    in.handleEvent(key(true, SDLK_UP));
    in.handleEvent(key(true, SDLK_w));
    EXPECT_TRUE(Input::keyDown("Up"));
    EXPECT_TRUE(Input::keyHeld("W"));
    Input::beginFrame();
    in.handleEvent(key(true, SDLK_UP, true));
    EXPECT_FALSE(Input::keyDown("Up"));
    EXPECT_TRUE(Input::keyHeld("Up"));
    in.handleEvent(key(true, SDLK_SPACE));
    EXPECT_TRUE(Input::keyDown("Space"));
    // A window without focus may not get the key-up, so losing focus has to let go of the keys or
    // they would stay held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.handleEvent(focus);
    EXPECT_FALSE(Input::keyHeld("Up"));
    EXPECT_FALSE(Input::keyHeld("Space"));
}

TEST_F(SdlInputTest, GamepadHotPlugSticksButtonsAndRumble) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.Rumble = &countRumble;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    // A negative index means SDL could not attach a virtual pad, which skips the test instead of
    // failing it.
    if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    pump();
    ASSERT_TRUE(in.hasGamepad());

    // The test's own handle, for setting values. SDL counts opens, so closing it later does not
    // close the backend's.
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // About 0.03 of full range. If it got through, Vertical would fall short of the 1 that the
    // right trigger gives.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, 1000); // inside the dead zone
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_FLOAT_EQ(Input::axis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::axis("Throttle"), 1);
    EXPECT_FLOAT_EQ(Input::axis("Vertical"), 1);
    EXPECT_TRUE(Input::keyDown("Gamepad a"));

    // Zeroed so that only the vibration below is counted.
    g_rumbles = 0;
    Input::vibrate();
    EXPECT_EQ(g_rumbles, 1);
    EXPECT_EQ(Input::vibrationCount(), 1);

    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    // Delivers the removal. The pad can send no release any more, so its held button and stick
    // value must be dropped here.
    pump();
    EXPECT_FALSE(in.hasGamepad());
    EXPECT_FALSE(Input::keyHeld("Gamepad a"));
    EXPECT_FLOAT_EQ(Input::axis("Horizontal"), 0);
    Input::vibrate(); // no pad: counted, nothing to rumble
    EXPECT_EQ(Input::vibrationCount(), 2);
    EXPECT_EQ(g_rumbles, 1);
}
