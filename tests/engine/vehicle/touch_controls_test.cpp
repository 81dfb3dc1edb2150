/*
 * Feeds pointer positions into the input state and checks what the on-screen steering wheel and
 * pedals make of them, both as control readings and as motion of the car. The fixture builds a
 * fresh runtime and car per test and lets the car settle for 60 frames. Input and the screen size
 * are shared between tests, so the fixture resets them and the window-shape test puts the size
 * back when it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layout.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/touch_controls.h"
#include "tests/engine/vehicle/car_scene.h"

using namespace eng;

namespace {

class TouchTest : public testing::Test {
  protected:
    PhysicsWorld world;
    Runtime rt;
    CarController* car = nullptr;

    TouchTest() {
        rt.console().setEcho(false);
        rt.addSystem(&world);
        Input::reset();
        TouchControls::setScreenSize(1280, 720);
        rt.replaceScene(test::roadScene(
            test::carEntry("car", 0, 0.6f, 0, 0, R"(, "steeringWheelControl": true, "canControl": true)")));
        car = CarController::current();
        rt.runFrames(60);
    }
    ~TouchTest() override { Input::reset(); }

    /// One frame with the pointer at UI point P (held or not), as the window would feed it.
    void frame(Vec2 ui, bool held) {
        Input::beginFrame();
        // UI points have their origin at the screen centre with y up, window pixels at the top
        // left with y down: UI (100, 50) becomes pixel (740, 310). The offsets are half of 1280 by
        // 720, so this holds at that size alone.
        Input::setPointer({ui.x + 640, 360 - ui.y}, held);
        rt.step();
    }
    /// One frame with the pointer at window pixel P.
    void framePx(Vec2 p, bool held) {
        Input::beginFrame();
        Input::setPointer(p, held);
        rt.step();
    }
    TouchControls& controls() {
        TouchControls* t = car->touchControls();
        EXPECT_NE(t, nullptr);
        return *t;
    }
};

TEST_F(TouchTest, ShownOnlyWhileTheSteeringWheelIsOn) {
    SceneObject* root = rt.findPath("TouchControls");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->activeSelf());
    ASSERT_NE(root->findPath("SteeringWheel"), nullptr);
    EXPECT_NE(root->findPath("SteeringWheel")->getComponent<Image>(), nullptr);
    EXPECT_LT(root->findPath("SteeringWheel")->position().x, 0); // bottom left
    EXPECT_GT(root->findPath("GasPedal")->position().x, 0);      // bottom right
    car->steeringWheelControl = false;
    rt.step();
    EXPECT_FALSE(root->activeSelf());
    car->steeringWheelControl = true;
    rt.step();
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(TouchTest, DraggingTheWheelClockwiseSteersRightAndItSpringsBack) {
    TouchControls& t = controls();
    Vec2 c = t.wheelCentre();
    // Grab the rim at the top and drag it a quarter turn clockwise, to the right side.
    for (int i = 0; i <= 30; ++i) {
        // The angle runs from 90 degrees at i = 0 through 45 at i = 15 to 0 at i = 30, in small
        // steps so that the wheel can follow the motion.
        float a = kPi / 2 - (kPi / 2) * i / 30.0f;
        frame({c.x + 100 * std::cos(a), c.y + 100 * std::sin(a)}, true);
    }
    EXPECT_NEAR(t.steer(), 0.5f, 0.02f);
    rt.runFrames(30);
    EXPECT_GT(car->steeringAngle(), 5);
    frame({c.x + 100, c.y}, false);
    rt.runFrames(40);
    EXPECT_EQ(t.steer(), 0);
}

TEST_F(TouchTest, PedalsDriveAndBrakeWhileHeld) {
    TouchControls& t = controls();
    for (int i = 0; i < 90; ++i)
        frame(t.gasCentre(), true);
    EXPECT_EQ(t.gas(), 1);
    EXPECT_GT(car->forwardSpeed(), 2);
    frame(t.gasCentre(), false);
    EXPECT_EQ(t.gas(), 0);
    for (int i = 0; i < 200; ++i)
        frame(t.brakeCentre(), true); // brakes, then backs up
    EXPECT_EQ(t.brake(), 1);
    EXPECT_LT(car->forwardSpeed(), -0.5f);
    // A press away from the controls does nothing.
    frame({0, 0}, false);
    // The frame before let go of the brake, so this counts as a new press, at the screen centre.
    for (int i = 0; i < 5; ++i)
        frame({0, 0}, true);
    EXPECT_EQ(t.gas() + t.brake() + t.steer(), 0);
}

TEST_F(TouchTest, EveryWindowShapeShowsTheControlsWholeAndPressesWhatIsDrawn) {
    TouchControls& t = controls();
    SceneObject* root = rt.findPath("TouchControls");
    ASSERT_NE(root, nullptr);
    struct Size {
        int w, h;
    };
    for (Size sz : {Size{1280, 720}, Size{1024, 768}, Size{2560, 1080}, Size{800, 480}, Size{720, 1280}}) {
        SCOPED_TRACE(std::to_string(sz.w) + "x" + std::to_string(sz.h));
        TouchControls::setScreenSize(sz.w, sz.h);
        // A frame with the pointer up comes first, so the controls can take on the new size before
        // their rectangles are measured.
        framePx({0, 0}, false);
        auto drawn = [&](const char* part) { return UiLayout::screenRect(*root->findPath(part), sz.w, sz.h); };
        for (const char* part : {"SteeringWheel", "GasPedal", "BrakePedal"}) {
            Rect r = drawn(part);
            EXPECT_GE(r.x, 0) << part;
            EXPECT_GE(r.y, 0) << part;
            EXPECT_LE(r.x + r.width, sz.w) << part;
            EXPECT_LE(r.y + r.height, sz.h) << part;
        }
        for (int i = 0; i < 3; ++i)
            framePx(drawn("GasPedal").centre(), true);
        EXPECT_EQ(t.gas(), 1);
        EXPECT_EQ(t.brake(), 0);
        // Let go before moving to the other pedal, so the next press begins on it instead of
        // arriving as a drag.
        framePx(drawn("GasPedal").centre(), false);
        for (int i = 0; i < 3; ++i)
            framePx(drawn("BrakePedal").centre(), true);
        EXPECT_EQ(t.brake(), 1);
        EXPECT_EQ(t.gas(), 0);
        framePx(drawn("BrakePedal").centre(), false);
        // The drawn wheel's rim, from the top a quarter turn clockwise.
        Rect w = drawn("SteeringWheel");
        Vec2 c = w.centre();
        // Four fifths of the wheel's radius: a drawn width of 250 pixels gives a grip 100 pixels
        // from the centre.
        float r = w.width * 0.4f;
        for (int i = 0; i <= 30; ++i) {
            float a = kPi / 2 - (kPi / 2) * i / 30.0f;
            // Window y grows downward, hence the minus sign: at 90 degrees the pointer is above
            // the centre.
            framePx({c.x + r * std::cos(a), c.y - r * std::sin(a)}, true);
        }
        EXPECT_NEAR(t.steer(), 0.5f, 0.02f);
        framePx({c.x + r, c.y}, false);
        // Gives the wheel time to spring back to zero before the next window size is tried.
        rt.runFrames(40);
    }
    TouchControls::setScreenSize(1280, 720);
}

} // namespace
