/*
 * Runs the camera rig headless on a small road scene and checks where it puts the camera relative
 * to the car. Each test calls start to load the car, the tagged camera and the rig, then sets
 * changeCounter and calls ChangeCamera, which applies the mode for that counter. Frames are
 * stepped afterwards so the rig can move the camera before its position and aim are measured. The
 * cases cover the slow orbit, the chase view, and walls behind or beside the camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/camera_manager.h"
#include "engine/vehicle/car_controller.h"
#include "tests/engine/vehicle/car_scene.h"

using namespace eng;

namespace {

class CameraTest : public testing::Test {
  protected:
    // Declared before the runtime so that it is destroyed after it, since the runtime is given a
    // pointer to this world.
    PhysicsWorld world;
    Runtime rt;
    CameraManager* rig = nullptr;
    SceneObject* cam = nullptr;
    SceneObject* car = nullptr;

    CameraTest() {
        rt.console().setEcho(false);
        rt.addSystem(&world);
        // The orbit settings are static and outlast a test, so the constructor and destructor both
        // put them back to the values the tests start from.
        CameraManager::orbitAllowed = true;
        CameraManager::orbitDistance = -12;
    }
    ~CameraTest() override {
        CameraManager::orbitAllowed = true;
        CameraManager::orbitDistance = -12;
    }

    void start(const std::string& more = "") {
        std::string entries = test::carEntry("car", 0, 0.6f, 0, 0) + R"(,
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -20], "components": [{"type": "Camera"}]},
          {"name": "rig", "components": [{"type": "CameraManager"}]})";
        if (!more.empty()) entries += "," + more;
        rt.replaceScene(test::roadScene(entries));
        rig = CameraManager::current();
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_NE(rig, nullptr);
        cam = rt.findPath("Main Camera");
        car = rt.findPath("car");
        CarController::current()->canControl = true;
    }
    Vec3 lookPoint() const { return car->position() + Vec3{0, rig->lookHeight, 0}; }
    // One minus the cosine of the angle between the view direction and the look point: 0 is a
    // perfect aim, and the 1e-4 limit used below is about 0.8 degrees.
    float lookError() const { return 1 - dot(cam->forward(), normalize(lookPoint() - cam->position())); }
    float flatDistance() const {
        Vec3 d = cam->position() - car->position();
        return std::hypot(d.x, d.z);
    }
};

TEST_F(CameraTest, OrbitCirclesTheCarSlowlyAtTheOrbitDistance) {
    start();
    // The sign is dropped: -10 puts the camera 10 away from the car.
    CameraManager::orbitDistance = -10;
    rig->changeCounter = 0;
    rig->ChangeCamera();
    EXPECT_TRUE(rig->orbiting());
    EXPECT_EQ(rig->cameraObject(), cam); // found by its tag
    rt.runFrames(2);
    Vec3 first = cam->position() - car->position();
    EXPECT_NEAR(flatDistance(), 10, 0.05f);
    EXPECT_NEAR(first.y, rig->orbitHeight, 0.05f);
    EXPECT_LT(lookError(), 1e-4f);
    rt.runFrames(100);
    Vec3 later = cam->position() - car->position();
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN, so it is clamped.
    float turned = std::acos(std::clamp(
        dot(normalize(Vec3{first.x, 0, first.z}), normalize(Vec3{later.x, 0, later.z})), -1.0f, 1.0f));
    EXPECT_NEAR(turned * kRadToDeg, 100 * rig->orbitDegreesPerFrame, 0.5f);
    EXPECT_NEAR(flatDistance(), 10, 0.05f);
    EXPECT_LT(lookError(), 1e-4f);
}

TEST_F(CameraTest, ChaseFollowsBehindAndAboveTheCar) {
    start();
    CameraManager::orbitAllowed = false; // driving has started: counter 0 gives no orbit
    rig->changeCounter = 0;
    rig->ChangeCamera();
    EXPECT_FALSE(rig->orbiting());
    CameraManager::orbitAllowed = true;
    rig->changeCounter = 5;
    rig->ChangeCamera();
    EXPECT_FALSE(rig->orbiting());
    CarController::current()->setScriptInput(1, 0.3f, true);
    rt.runFrames(240);
    Vec3 rel = cam->position() - car->position();
    // A negative dot product means behind the car. Only 70% of the chase distance is asked for, as
    // the car is turning.
    EXPECT_LT(dot(rel, car->forward()), -rig->chaseDistance * 0.7f);
    EXPECT_NEAR(rel.y, rig->chaseHeight, 0.5f);
    EXPECT_LT(lookError(), 1e-4f);
}

TEST_F(CameraTest, ChaseCameraPullsInFrontOfAWallBehindTheCar) {
    start(
        R"({"name": "wall", "position": [0, 2, -4], "components": [{"type": "BoxCollider", "size": [20, 6, 1]}]})");
    rig->changeCounter = 5;
    rig->ChangeCamera();
    rt.runFrames(180);
    // The wall is 1 thick and centred on z -4, so its near face is at -3.5.
    EXPECT_GT(cam->position().z, -3.5f); // on the car's side of the wall's face
    EXPECT_LT(cam->position().z, 0);     // still behind the car
    EXPECT_FALSE(world.raycast(lookPoint(), cam->position(), car));
    EXPECT_LT(lookError(), 1e-4f);
}

TEST_F(CameraTest, ChaseCameraKeepsClearOfAWallBesideItsLineOfSight) {
    // The wall's face runs 0.15 m beside where the camera wants to be: the line of sight never
    // touches it, but the camera's near plane would reach inside.
    start(
        R"({"name": "wall", "position": [2.65, 2, -7.5], "components": [{"type": "BoxCollider", "size": [5, 6, 5]}]})");
    rig->changeCounter = 5;
    rig->ChangeCamera();
    rt.runFrames(180);
    Vec3 p = cam->position();
    // Distance from the camera to the wall's footprint, x from 0.15 and z from -10 to -5. Each
    // part is 0 while the camera is within that range: at x -0.3, z -7 it is 0.45 across and 0
    // along, just enough to pass.
    float dx = std::max(0.0f, 0.15f - p.x), dz = std::max({-10.0f - p.z, 0.0f, p.z + 5.0f});
    EXPECT_GE(std::hypot(dx, dz), 0.45f) << "camera at " << p.x << ", " << p.z;
    EXPECT_LT(p.z, 0); // still behind the car
    EXPECT_LT(lookError(), 1e-4f);
}

} // namespace
