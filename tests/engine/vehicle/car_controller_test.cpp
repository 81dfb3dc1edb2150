#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/car_controller.h"
#include "tests/engine/vehicle/car_scene.h"

using namespace eng;

namespace {

struct TriggerLog : Component {
    std::vector<std::string> names;
    void onTriggerEnter(const Contact& c) override { names.push_back(c.otherName); }
    int count(const std::string& n) const {
        return static_cast<int>(std::count(names.begin(), names.end(), n));
    }
};

class CarTest : public testing::Test {
  protected:
    PhysicsWorld world;
    Runtime rt;
    CarController* car = nullptr;

    CarTest() {
        rt.console().setEcho(false);
        rt.addSystem(&world);
        Input::reset();
    }
    ~CarTest() override { Input::reset(); }

    /// Loads the road with one car at the origin facing +z and lets it settle on its wheels.
    void startCar(const std::string& extra = "", const std::string& more = "") {
        std::string entries = test::carEntry("car", 0, 0.6f, 0, 0, extra);
        if (!more.empty()) entries += "," + more;
        rt.replaceScene(test::roadScene(entries));
        car = CarController::current();
        ASSERT_NE(car, nullptr);
        car->canControl = true;
        rt.runFrames(90);
    }
    Rigidbody& body() { return *car->getComponent<Rigidbody>(); }
    Vec3 pos() { return car->object().position(); }
    void drive(float throttle, float steer, int frames) {
        car->setScriptInput(throttle, steer, true);
        rt.runFrames(frames);
        car->setScriptInput(0, 0, false);
    }
};

TEST_F(CarTest, WakesAsTheCurrentCarWithItsEngineRunningAndSettlesStill) {
    startCar();
    EXPECT_TRUE(car->engineRunning); // runEngineAtAwake
    EXPECT_EQ(&car->object(), rt.findPath("car"));
    // On its wheels above the road, level and still: no jitter at rest.
    EXPECT_NEAR(pos().y, 0.65f, 0.05f);
    EXPECT_NEAR(car->object().up().y, 1, 1e-3f);
    Vec3 before = pos();
    rt.runFrames(120);
    EXPECT_LT(length(pos() - before), 1e-3f);
    EXPECT_LT(car->speed(), 0.01f);
    // The wheel visuals sit on the wheels.
    SceneObject* fl = car->object().child("wheelFL");
    ASSERT_NE(fl, nullptr);
    Vec3 wheel = fl->position();
    EXPECT_NEAR(wheel.y, -0.25f + 0.33f, 0.02f); // touching the road
    EXPECT_LT(wheel.x, 0);                       // front left: left is -x when facing +z
    EXPECT_NEAR(wheel.z, 1.25f, 1e-3f);
    // Its authored rotation (a cylinder on its side) is kept and turned by the steering.
    EXPECT_NEAR(std::fabs(fl->rotation().rotate({0, 1, 0}).x), 1, 1e-3f);
    car->setScriptInput(0, 1, true);
    rt.runFrames(40);
    Vec3 axle = fl->rotation().rotate({0, 1, 0});
    EXPECT_NEAR(axle.y, 0, 1e-3f);
    EXPECT_NEAR(std::fabs(axle.z), std::sin(car->tuning.steeringLock * kDegToRad), 0.01f);
    Vec3 rearAxle = car->object().child("wheelRL")->rotation().rotate({0, 1, 0});
    EXPECT_NEAR(std::fabs(rearAxle.x), 1, 1e-3f);
}

TEST_F(CarTest, IsSetDownRestingOnTheRoadWhenItWakesOrIsPlacedHigh) {
    // Woken 2.5 m up, the car would fall and read a top speed of about 20 before moving at all.
    rt.replaceScene(test::roadScene(test::carEntry("car", 0, 3.0f, 0, 0)));
    car = CarController::current();
    ASSERT_NE(car, nullptr);
    car->canControl = true;
    rt.step();
    EXPECT_NEAR(pos().y, 0.65f, 0.05f);
    rt.runFrames(60);
    EXPECT_NEAR(pos().y, 0.65f, 0.05f);
    EXPECT_LT(car->savespeed, 0.1f);
    car->object().teleport({20, 4, 20}, Quat::fromEuler({0, 90, 0}));
    rt.step();
    EXPECT_NEAR(pos().y, 0.65f, 0.05f);
    EXPECT_NEAR(pos().x, 20, 1e-3f);
    rt.runFrames(30);
    EXPECT_LT(car->savespeed, 0.1f);
    EXPECT_LT(car->speed(), 0.01f);
}

TEST_F(CarTest, SpeedReadingIsThreeTimesBodySpeed) {
    startCar();
    drive(1, 0.3f, 120);
    float body_ms = length(body().velocity());
    EXPECT_GT(body_ms, 3);
    EXPECT_FLOAT_EQ(car->speed(), body_ms * 3);
    body().setVelocity({6, 0, 8});
    EXPECT_FLOAT_EQ(car->speed(), 30);
}

TEST_F(CarTest, KillOrStartEngineToggles) {
    startCar(R"(, "runEngineAtAwake": false)");
    EXPECT_FALSE(car->engineRunning);
    car->KillOrStartEngine();
    EXPECT_TRUE(car->engineRunning);
    car->KillOrStartEngine();
    EXPECT_FALSE(car->engineRunning);
}

TEST_F(CarTest, NoDriveWithTheEngineOffButBrakesWork) {
    startCar();
    car->engineRunning = false;
    Vec3 start = pos();
    drive(1, 0, 120);
    EXPECT_LT(length(pos() - start), 0.01f);
    drive(-1, 0, 120); // no reverse gear either
    EXPECT_LT(length(pos() - start), 0.01f);

    car->KillOrStartEngine();
    drive(1, 0, 120);
    EXPECT_GT(pos().z - start.z, 2);

    // Rolling with the engine off: braking stops the car sooner than letting it roll, and
    // left alone it comes to rest instead of rolling on.
    auto stoppingFrames = [&](float throttle) {
        body().teleport({0, 0.65f, 0}, Quat{});
        rt.step();
        body().setVelocity({0, 0, 8});
        car->engineRunning = false;
        car->setScriptInput(throttle, 0, true);
        int frames = 0;
        while (car->speed() > 0.05f && frames < 1200) {
            rt.step();
            ++frames;
        }
        car->setScriptInput(0, 0, false);
        return frames;
    };
    int braking = stoppingFrames(-1);
    int rolling = stoppingFrames(0);
    EXPECT_LT(braking, 120);
    EXPECT_LT(rolling, 1200);
    EXPECT_LT(braking * 2, rolling);
}

TEST_F(CarTest, InputOnlyWhileCanControl) {
    startCar();
    car->canControl = false;
    Input::setKey("Up", true);
    Vec3 start = pos();
    drive(1, 1, 60);
    rt.runFrames(60);
    EXPECT_LT(length(pos() - start), 0.01f);
    car->canControl = true;
    rt.runFrames(60);
    EXPECT_GT(pos().z - start.z, 0.5f); // the held key now drives it
}

TEST_F(CarTest, KeyboardDrivesSteersAndReverses) {
    startCar();
    Input::setKey("Up", true);
    Input::setKey("Left", true);
    rt.runFrames(120);
    Input::reset();
    EXPECT_GT(pos().z, 1);
    EXPECT_LT(pos().x, -0.2f); // turned left, towards -x
    EXPECT_LT(car->object().forward().x, -0.1f);
    // Down brakes to a stop, then backs up.
    Input::setKey("S", true);
    rt.runFrames(240);
    EXPECT_LT(car->forwardSpeed(), -0.5f);
    Input::reset();
}

TEST_F(CarTest, GamepadAxesDriveAndSteer) {
    startCar();
    Input::setAxisOverride("Vertical", 0.8f, true);
    Input::setAxisOverride("Horizontal", 1, true);
    rt.runFrames(120);
    Input::reset();
    EXPECT_GT(pos().z, 1);
    EXPECT_GT(pos().x, 0.2f); // turned right, towards +x
    EXPECT_GT(car->lastControls().steer, 0.99f);
}

TEST_F(CarTest, StickAxesSteerInProportionAndTheTriggersDrive) {
    startCar();
    Input::setGamepadAxis("Stick X", 0.25f);
    Input::setGamepadAxis("Right Trigger", 1);
    rt.runFrames(60);
    EXPECT_NEAR(car->lastControls().steer, 0.25f, 1e-4f);
    EXPECT_GT(car->forwardSpeed(), 1);
    Input::setGamepadAxis("Right Trigger", 0);
    Input::setGamepadAxis("Left Trigger", 1); // brake, then reverse
    rt.runFrames(240);
    EXPECT_LT(car->forwardSpeed(), -0.5f);
}

TEST_F(CarTest, SteeringKeysRampTowardLockAndBackAndAnswerTheFirstFrame) {
    startCar();
    const float lock = car->tuning.steeringLock;
    Input::setKey("Right", true);
    rt.step();
    EXPECT_GT(car->lastControls().steer, 0); // the first frame already steers
    EXPECT_GT(car->steeringAngle(), 0);
    EXPECT_LT(car->steeringAngle(), lock * 0.2f); // but only a little
    rt.runFrames(9);                              // a sixth of a second: about half lock
    EXPECT_GT(car->lastControls().steer, 0.4f);
    EXPECT_LT(car->lastControls().steer, 0.6f);
    rt.runFrames(25); // past a third of a second: full lock
    EXPECT_FLOAT_EQ(car->lastControls().steer, 1);
    EXPECT_NEAR(car->steeringAngle(), lock, 0.5f);
    Input::setKey("Right", false);
    rt.runFrames(8); // back to the centre soon after the release
    EXPECT_FLOAT_EQ(car->lastControls().steer, 0);
    rt.runFrames(20);
    EXPECT_NEAR(car->steeringAngle(), 0, 0.01f);
    // Held the other way, the wheel goes through the centre to the other lock.
    Input::setKey("Left", true);
    rt.runFrames(30);
    EXPECT_LT(car->lastControls().steer, -0.9f);
    Input::setKey("Left", false);
}

TEST_F(CarTest, KeyThrottleBuildsInAFewFramesAndMovesTheCarAtOnce) {
    startCar();
    Vec3 start = pos();
    Input::setKey("Up", true);
    rt.step();
    EXPECT_GT(car->lastControls().throttle, 0);
    rt.runFrames(5);
    EXPECT_FLOAT_EQ(car->lastControls().throttle, 1);
    rt.runFrames(24); // half a second of throttle
    EXPECT_GT(car->forwardSpeed(), 1.5f);
    EXPECT_GT(pos().z - start.z, 0.3f);
    Input::setKey("Up", false);
    rt.runFrames(4);
    EXPECT_FLOAT_EQ(car->lastControls().throttle, 0);
}

TEST_F(CarTest, KeysSteerLessAtSpeedThanTheStick) {
    startCar();
    drive(1, 0, 300);
    ASSERT_GT(car->forwardSpeed(), 12);
    Input::setGamepadAxis("Stick X", 1);
    Input::setKey("Up", true);
    rt.runFrames(30);
    float stick = car->steeringAngle();
    Input::setGamepadAxis("Stick X", 0);
    rt.runFrames(30);
    Input::setKey("Right", true);
    rt.runFrames(30);
    float keys = car->steeringAngle();
    EXPECT_GT(keys, 0);
    EXPECT_LT(keys, stick * 0.5f);
}

TEST_F(CarTest, ShiftHoldsTheCarToWalkingPaceBothWays) {
    startCar();
    Input::setKey("Left Shift", true);
    Input::setKey("Up", true);
    float top = 0;
    for (int i = 0; i < 300; ++i) {
        rt.step();
        top = std::max(top, car->forwardSpeed());
    }
    EXPECT_GT(top, CarController::kWalkingPace * 0.8f);
    EXPECT_LT(top, CarController::kWalkingPace * 1.1f);
    Input::setKey("Up", false);
    Input::setKey("Down", true);
    float back = 0;
    for (int i = 0; i < 400; ++i) {
        rt.step();
        back = std::min(back, car->forwardSpeed());
    }
    EXPECT_LT(back, -CarController::kWalkingPace * 0.8f);
    EXPECT_GT(back, -CarController::kWalkingPace * 1.1f);
    Input::setKey("Down", false);
    // Pressed at speed, Shift eases the car back to walking pace.
    Input::setKey("Left Shift", false);
    rt.runFrames(120);
    drive(1, 0, 240);
    ASSERT_GT(car->forwardSpeed(), 8);
    Input::setKey("Up", true);
    Input::setKey("Right Shift", true);
    rt.runFrames(300);
    EXPECT_LT(car->forwardSpeed(), CarController::kWalkingPace * 1.2f);
    EXPECT_GT(car->forwardSpeed(), 0.5f);
}

TEST_F(CarTest, ReverseWhenBrakingAtAStandstill) {
    startCar();
    drive(1, 0, 90);
    float z = pos().z;
    EXPECT_GT(car->forwardSpeed(), 3);
    car->setScriptInput(-1, 0, true);
    rt.runFrames(20);
    EXPECT_GT(car->forwardSpeed(), 0); // braking first, not reversing yet
    rt.runFrames(160);
    EXPECT_LT(car->forwardSpeed(), -1); // stopped and backing up
    EXPECT_LT(pos().z, z + 10);
}

TEST_F(CarTest, SteeringIsGentlerAtSpeed) {
    startCar();
    car->setScriptInput(0, 1, true);
    rt.runFrames(40);
    float standing = car->steeringAngle();
    EXPECT_NEAR(standing, car->tuning.steeringLock, 0.01f);
    drive(1, 0, 400);
    EXPECT_GT(car->forwardSpeed(), 15);
    car->setScriptInput(1, 1, true);
    rt.runFrames(40);
    EXPECT_LT(car->steeringAngle(), standing * 0.6f);
    EXPECT_GT(car->steeringAngle(), 0);
}

TEST_F(CarTest, StaysOnItsWheelsWhenThrownAround) {
    startCar();
    float lowestUp = 1;
    auto run = [&](float throttle, float steer, int frames) {
        car->setScriptInput(throttle, steer, true);
        for (int i = 0; i < frames; ++i) {
            rt.step();
            lowestUp = std::min(lowestUp, car->object().up().y);
        }
    };
    run(1, 0, 480);
    for (int i = 0; i < 6; ++i)
        run(1, i % 2 ? 1.0f : -1.0f, 50);
    run(-1, 1, 120);
    run(1, -1, 200);
    EXPECT_GT(lowestUp, 0.9f);
}

TEST_F(CarTest, TimeScaleZeroFreezesTheCar) {
    startCar();
    car->setScriptInput(1, 0.5f, true);
    rt.runFrames(60);
    Vec3 p = pos();
    Quat r = car->object().rotation();
    rt.time().timeScale = 0;
    rt.runFrames(90);
    EXPECT_EQ(pos(), p);
    Quat now = car->object().rotation();
    EXPECT_EQ(std::memcmp(&r, &now, sizeof(Quat)), 0);
    rt.time().timeScale = 1;
    rt.runFrames(2);
    EXPECT_GT(length(pos() - p), 0.01f);
}

TEST(CarDeterminism, TheSameDriveEndsAtTheSamePoseBitForBit) {
    auto run = [] {
        PhysicsWorld world;
        Runtime rt;
        rt.console().setEcho(false);
        rt.addSystem(&world);
        rt.replaceScene(test::roadScene(test::carEntry("car", 3, 0.88f, -2, 270)));
        CarController* car = CarController::current();
        car->canControl = true;
        for (int i = 0; i < 600; ++i) {
            float t = static_cast<float>(i);
            car->setScriptInput(i < 400 ? 1.0f : -1.0f, std::sin(t * 0.02f), true);
            rt.step();
        }
        SceneObject& o = car->object();
        std::vector<float> pose = {o.localPosition().x, o.localPosition().y, o.localPosition().z,
                                   o.localRotation().x, o.localRotation().y, o.localRotation().z,
                                   o.localRotation().w};
        return pose;
    };
    std::vector<float> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_GT(std::fabs(a[0] - 3) + std::fabs(a[2] + 2), 10); // it really went somewhere
}

TEST_F(CarTest, MarkersEnterTheSpotTriggersByName) {
    // A spot 8 m ahead with a trigger at each end, as a parking level lays it out.
    startCar("", R"({"name": "spotFront", "position": [0, 0.2, 11], "components": [
                       {"type": "BoxCollider", "size": [2.8, 1.0, 1.2], "isTrigger": true}]},
                    {"name": "spotBack", "position": [0, 0.2, 7], "components": [
                       {"type": "BoxCollider", "size": [2.8, 1.0, 1.2], "isTrigger": true}]})");
    auto& front = rt.findPath("spotFront")->addComponent<TriggerLog>();
    auto& back = rt.findPath("spotBack")->addComponent<TriggerLog>();
    // Creep forward until the car stands between the triggers, then brake.
    car->setScriptInput(0.15f, 0, true);
    while (pos().z < 8.3f)
        rt.step();
    car->setScriptInput(-1, 0, true);
    while (car->forwardSpeed() > 0.3f)
        rt.step();
    car->setScriptInput(0, 0, false);
    rt.runFrames(60);
    EXPECT_NEAR(pos().z, 9, 0.6f);
    EXPECT_EQ(front.count("front"), 1);
    EXPECT_EQ(front.count("backwrong"), 1);
    EXPECT_EQ(front.count("back"), 0);
    EXPECT_EQ(back.count("back"), 1);
    EXPECT_EQ(back.count("frontwrong"), 1);
    EXPECT_EQ(back.count("front"), 1); // the nose passed through the back trigger on the way in
    EXPECT_EQ(front.count("car"), 1);  // the chassis is reported by its own object too
}

} // namespace
