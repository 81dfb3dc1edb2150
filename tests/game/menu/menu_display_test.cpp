// The menu's small display components in scenes of their own: the camera orbit (coasting,
// dragging, the press that stops one frame), the car light glows by the camera's side, and
// the frame counter's one-second windows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "game/menu/car_flare_control.h"
#include "game/menu/fps_display_script.h"
#include "game/menu/menu.h"
#include "game/menu/menucamrotate.h"

using namespace curbside;

namespace {

// Input is shared by the whole process, so it is reset on the way in and out; otherwise a pointer
// left held by one test would change the next one's first frame. The camera starts 8 m behind the
// target and 2 m above it, at an angle of 180 degrees.
struct OrbitScene {
    OrbitScene() {
        eng::Input::reset();
        auto s = std::make_unique<eng::Scene>("orbit");
        target = &s->createObject("Target");
        target->setPosition({1.7f, 0.5f, 0});
        cam = &s->createObject("Cam");
        cam->setPosition({1.7f, 2.5f, -8});
        orbit = &cam->addComponent<Menucamrotate>();
        orbit->target = target;
        rt.replaceScene(std::move(s));
    }
    ~OrbitScene() { eng::Input::reset(); }
    /// The camera's angle round the target, degrees (positive as yaw turns).
    float angle() const {
        eng::Vec3 d = cam->position() - target->position();
        return std::atan2(d.x, d.z) * 57.2957795f;
    }
    /// Runs one frame with the pointer HELD, moved DXPIXELS this frame.
    float frame(bool held, float dxPixels = 0) {
        float before = angle();
        // The order matters: the input frame is opened first, then filled with the pointer state
        // and motion, and the step comes last so that the orbit reads this frame's input.
        eng::Input::beginFrame();
        eng::Input::setPointer({640, 360}, held);
        if (dxPixels != 0) eng::Input::addPointerMotion(dxPixels);
        rt.step(eng::kFixedFrame);
        float d = angle() - before;
        // atan2 jumps from 180 to -180 where the camera starts. A first coast step goes from 180
        // to -179.9, a raw difference of -359.9, which this brings back to 0.1.
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return d;
    }

    eng::Runtime rt;
    eng::SceneObject* target;
    eng::SceneObject* cam;
    Menucamrotate* orbit;
};

} // namespace

TEST(MenuOrbit, CoastsByATenthOfADegreeAFrameAndKeepsFacingTheCar) {
    OrbitScene o;
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(o.frame(false), 0.1f, 1e-3f) << i;
    // Five coast steps make 0.5 degrees, about 0.009 radians, so a camera that moved without
    // turning would miss the 0.001 tolerance.
    eng::Vec3 toTarget = o.target->position() - o.cam->position();
    eng::Vec3 f = o.cam->forward();
    // Turned with the camera: the height difference stays and the horizontal heading follows.
    EXPECT_NEAR(std::atan2(f.x, f.z) - std::atan2(toTarget.x, toTarget.z), 0, 1e-3f);
    EXPECT_NEAR(o.cam->position().y, 2.5f, 1e-4f);
}

TEST(MenuOrbit, APressStopsOneFrameADragTurnsByTwoFrameSumsAndTheCoastFollowsIt) {
    OrbitScene o;
    // One frame with the pointer up comes first, so that the next one is a fresh press.
    o.frame(false);
    EXPECT_EQ(o.frame(true), 0) << "the press frame";
    EXPECT_FLOAT_EQ(o.orbit->turnAmount(), 0);
    // Dragging left 30 px a frame ("Mouse X" -3): the first frame turns by 3, then by 6.
    EXPECT_NEAR(o.frame(true, -30), -3, 1e-3f);
    // Each turn adds this frame's motion to the last one's: 0 - 3 gives -3, then -3 - 3 gives -6.
    EXPECT_NEAR(o.frame(true, -30), -6, 1e-3f);
    EXPECT_FLOAT_EQ(o.orbit->direction(), -0.2f);
    // Released: the coast walks f_difX from 6 down to the band, turning the drag's way.
    float first = o.frame(false);
    EXPECT_NEAR(first, -(6 - 0.05f) * 0.2f, 1e-3f);
    int frames = 1;
    // The small margin absorbs float error from the repeated 0.05 steps, and the frame limit ends
    // the loop if the amount never falls. From 5.95 to 0.55 is 108 steps, plus the one already
    // taken.
    while (o.orbit->turnAmount() > 0.55f + 1e-4f && frames < 500) {
        o.frame(false);
        ++frames;
    }
    EXPECT_NEAR(frames, 110, 1) << "0.05 a frame from 5.95 to the band";
    // The tolerance admits either end of the last step: 0.55 * 0.2 is 0.11 and 0.5 * 0.2 is 0.1.
    EXPECT_NEAR(o.frame(false), -0.1f, 0.011f);
}

TEST(MenuOrbit, ADragSummingToZeroTurnsNothingAndKeepsTheDirection) {
    OrbitScene o;
    o.frame(false);
    o.frame(true);
    o.frame(true, 20);                         // +2
    EXPECT_NEAR(o.frame(true, -20), 0, 1e-4f); // -2 + 2
    // The +2 frame set the direction to 0.2, and the zero sum after it must leave that alone.
    EXPECT_FLOAT_EQ(o.orbit->direction(), 0.2f);
}

TEST(CarFlares, GlowBySideOfTheCameraAndStopAtTheirBounds) {
    eng::Runtime rt;
    auto s = std::make_unique<eng::Scene>("flares");
    auto& camObj = s->createObject("MainCamera");
    auto& cam = camObj.addComponent<eng::Camera>();
    auto& car = s->createObject("Car");
    eng::LensFlare* f[4];
    const char* names[4] = {"FrontLight1", "FrontLight2", "BackLight1", "BackLight2"};
    for (int i = 0; i < 4; ++i)
        f[i] = &car.createChild(names[i]).addComponent<eng::LensFlare>();
    auto& ctl = car.addComponent<CarFlareControl>();
    ctl.FrontLight1 = car.child("FrontLight1");
    ctl.FrontLight2 = car.child("FrontLight2");
    ctl.BackLight1 = car.child("BackLight1");
    ctl.BackLight2 = car.child("BackLight2");
    // The shared record points at this local Menu, so both pointers are cleared before the test
    // returns. The checks are EXPECT, not ASSERT, because an early return would skip that and
    // leave a dangling pointer.
    Menu menu;
    menu.MainCamera = &cam;
    Menu::record().controller = &menu;
    Menu::mee = &Menu::record();
    f[0]->brightness = f[1]->brightness = 0.4f;
    f[2]->brightness = f[3]->brightness = 0;
    camObj.setPosition({3, 2, 0});
    rt.replaceScene(std::move(s));

    // Eight frames take the front pair from 0.4 to 0 and the back pair from 0 to 0.4, or 0.05 a
    // frame. Two more bring the back pair to its bound of 0.5.
    rt.runFrames(8);
    EXPECT_NEAR(f[0]->brightness, 0, 1e-5f);
    EXPECT_NEAR(f[2]->brightness, 0.4f, 1e-5f);
    rt.runFrames(2);
    EXPECT_NEAR(f[2]->brightness, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(f[3]->brightness, f[2]->brightness) << "pairs change together";
    rt.runFrames(5);
    EXPECT_NEAR(f[2]->brightness, 0.5f, 1e-5f) << "then nothing until the camera crosses";
    camObj.setPosition({1.7f, 2, 0});
    rt.runFrames(3);
    EXPECT_NEAR(f[0]->brightness, 0, 1e-5f) << "on the plane nothing changes";
    camObj.setPosition({-1, 2, 0});
    rt.runFrames(20);
    // The front pair stops at 0.4, not 0.5. The range leaves room for one extra step taken from a
    // sum that rounding left just under 0.4.
    EXPECT_GE(f[0]->brightness, 0.4f - 1e-5f);
    EXPECT_LT(f[0]->brightness, 0.45f);
    EXPECT_LE(f[2]->brightness, 1e-5f);
    Menu::record().controller = nullptr;
    Menu::mee = nullptr;
}

TEST(FrameCounter, ShowsZeroUntilTheFirstWindowEndsThenItsCount) {
    eng::Runtime rt;
    auto s = std::make_unique<eng::Scene>("fps");
    auto& fps = s->createObject("Fps").addComponent<FPSDisplayScript>();
    rt.replaceScene(std::move(s));
    // 58 frames are about 0.97 s, just short of the first window's end. The next 7 make 65, about
    // 1.08 s, so one window has closed and the second is still counting.
    rt.runFrames(58);
    EXPECT_EQ(fps.lastFPS, 0) << "not a full second yet";
    rt.runFrames(7);
    EXPECT_GE(fps.lastFPS, 60);
    EXPECT_LE(fps.lastFPS, 62);
    EXPECT_FALSE(fps.shown);
    // The key goes down after the new input frame opens, so the step that follows sees it as
    // pressed in that frame.
    eng::Input::beginFrame();
    eng::Input::setKey("F3", true);
    rt.step();
    EXPECT_TRUE(fps.shown) << "F3 switches the label";
    eng::Input::reset();
}
