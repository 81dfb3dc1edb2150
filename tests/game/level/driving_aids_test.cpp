// The driving aids in the real level: the arrow to an unseen spot, the parking sensors and the
// reversing guide lines.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/parking.h"
#include "game/level/parking_sensors.h"
#include "game/level/reversing_guides.h"
#include "game/level/spot_pointer.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {
template <class T> T& aid(GameHarness& g) {
    return *g.rt().findPath("DrivingAids")->getComponent<T>();
}
void placeCar(GameHarness& g, eng::Vec3 p, float yaw) {
    playerCar()->object().teleport(p, eng::Quat::fromEuler({0, yaw, 0}));
    g.frames(30); // settle, and let the camera catch up
}
} // namespace

TEST(SpotPointer, PointsFromTheScreenEdgeOnlyWhenTheSpotIsOutOfView) {
    struct Case {
        eng::Vec3 target_cs;
        bool shown;
        float x, y, turn; ///< signs of the position (0: any) and the turn in degrees
    } cases[] = {
        {{0, -2, 20}, false, 0, 0, 0},    // ahead, in view
        {{40, 0, 5}, true, 1, 0, -90},    // far to the right: at the right edge, pointing right
        {{-40, 0, 5}, true, -1, 0, 90},   // left
        {{0, 30, 5}, true, 0, 1, 0},      // above: pointing up
        {{-3, -1, -10}, true, -1, -1, 0}, // behind, a little to the left: low on the left
    };
    for (const Case& c : cases) {
        auto p = SpotPointer::placeFor(c.target_cs, 58, 16.0f / 9);
        ASSERT_EQ(p.has_value(), c.shown) << c.target_cs.x << " " << c.target_cs.z;
        if (!p) continue;
        if (c.x != 0) EXPECT_GT(p->position_ui.x * c.x, 300);
        if (c.y != 0) EXPECT_GT(p->position_ui.y * c.y, 50);
        EXPECT_LT(std::fabs(p->position_ui.x), 640);
        EXPECT_LT(std::fabs(p->position_ui.y), 360);
        if (c.turn != 0 || c.y > 0) EXPECT_NEAR(p->turnDeg, c.turn, 1);
    }
}

TEST(SpotPointer, ShowsTheDistanceWhileTheCarFacesAwayFromTheSpot) {
    GameHarness game;
    enterLevel(game, 12);
    ASSERT_GE(runUntilDriving(game), 0);
    eng::Vec3 spot = spotCentre(game);
    placeCar(game, {spot.x - 12, 0.6f, spot.z + 16}, 0); // 20 m off, facing away
    eng::SceneObject* arrow = game.rt().findPath("HUD/SpotPointer");
    EXPECT_TRUE(arrow->activeSelf());
    eng::Vec3 d = spot - playerCar()->object().position();
    EXPECT_EQ(game.rt().findPath("HUD/PointerLabel")->getComponent<eng::Label>()->text,
              std::to_string(std::lround(std::hypot(d.x, d.z))) + " m");
    placeCar(game, {spot.x - 12, 0.6f, spot.z}, 90); // facing the spot
    EXPECT_FALSE(arrow->activeSelf());
    placeCarInSpot(game);
    ASSERT_GE(game.runUntil([] { return Parking::mee->nextlvl; }, 300), 0);
    placeCar(game, {spot.x - 12, 0.6f, spot.z + 16}, 0);
    EXPECT_FALSE(arrow->activeSelf()); // the level is over
}

TEST(ParkingSensors, BeepFasterAsAnObstacleNearsAndStaySilentAtSpeed) {
    for (float d : {0.1f, 0.5f, 1.0f})
        EXPECT_LT(ParkingSensors::beepInterval(d), ParkingSensors::beepInterval(d + 0.4f)) << d;
    GameHarness game;
    enterLevel(game, 12);
    ASSERT_GE(runUntilDriving(game), 0);
    // Behind the parked car left of the spot: its tail 0.9 m ahead of the front bumper.
    eng::SceneObject* parked = game.rt().findPath("level12props/ParkedCar1");
    ASSERT_TRUE(parked);
    eng::Vec3 tail = game.rt().findPath("level12props/ParkedCar1/taillights")->position();
    float half = playerCar()->tuning.bodySize.z * 0.5f;
    placeCar(game, {tail.x - 0.9f - half, 0.6f, parked->position().z}, 90);
    auto& sensors = aid<ParkingSensors>(game);
    ASSERT_TRUE(sensors.front().has_value());
    EXPECT_NEAR(*sensors.front(), 0.9f, 0.2f);
    EXPECT_FALSE(sensors.rear().has_value());
    EXPECT_TRUE(game.rt().findPath("HUD/SensorPanel")->activeSelf());
    EXPECT_EQ(game.rt().findPath("HUD/SensorPanel/FrontLabel")->getComponent<eng::Label>()->text.back(), 'm');
    int before = sensors.beeps();
    game.frames(60);
    int far = sensors.beeps() - before;
    EXPECT_GE(far, 1);
    placeCar(game, {tail.x - 0.2f - half, 0.6f, parked->position().z}, 90);
    before = sensors.beeps();
    game.frames(60);
    EXPECT_GT(sensors.beeps() - before, far + 2);
    // Moving fast, the same obstacle raises no beep.
    placeCar(game, {tail.x - 1.2f - half, 0.6f, parked->position().z}, 90);
    playerCar()->getComponent<eng::Rigidbody>()->setVelocity({5, 0, 0});
    game.frames(1);
    EXPECT_FALSE(sensors.front().has_value());
}

TEST(ReversingGuides, ShowWhileReversingAndTraceThePathTheCarTakes) {
    GameHarness game;
    enterLevel(game, 3);
    ASSERT_GE(runUntilDriving(game), 0);
    eng::SceneObject* lines = game.rt().findPath("GuideLines");
    ASSERT_TRUE(lines);
    auto& guides = aid<ReversingGuides>(game);
    eng::Input::setKey("Up", true);
    game.frames(40);
    eng::Input::setKey("Up", false);
    EXPECT_FALSE(guides.shown());
    EXPECT_FALSE(lines->activeSelf());
    game.frames(120);
    // Reverse at walking pace with the stick held left; once steady, the middle of the guide
    // 1.5 m back is where the middle of the rear bumper gets to.
    eng::Input::setKey("Left Shift", true);
    eng::Input::setGamepadAxis("Stick X", -1);
    eng::Input::setKey("Down", true);
    ASSERT_GE(game.runUntil([] { return playerCar()->forwardSpeed() < -1.2f; }, 300), 0);
    game.frames(20);
    EXPECT_TRUE(guides.shown());
    EXPECT_TRUE(lines->activeSelf());
    eng::CarController& car = *playerCar();
    eng::SceneObject& o = car.object();
    eng::Vec3 predicted =
        o.position() + o.rotation().rotate(ReversingGuides::pathPoint_cs(car, car.steeringAngle(), 1.5f, 0));
    eng::Vec3 straightOn = o.position() + o.rotation().rotate(ReversingGuides::pathPoint_cs(car, 0, 1.5f, 0));
    EXPECT_GT(std::hypot(straightOn.x - predicted.x, straightOn.z - predicted.z), 0.4f); // the curve matters
    eng::Vec3 bumper_cs{0, 0, -car.tuning.bodySize.z * 0.5f};
    eng::Vec3 start = o.position();
    ASSERT_GE(game.runUntil([&] { return eng::length(o.position() - start) > 1.5f; }, 300), 0);
    eng::Vec3 actual = o.position() + o.rotation().rotate(bumper_cs);
    EXPECT_LT(std::hypot(actual.x - predicted.x, actual.z - predicted.z), 0.2f);
    // Straight back, the prediction is a straight line behind the car.
    eng::Vec3 straight = ReversingGuides::pathPoint_cs(car, 0, 2, 1);
    EXPECT_NEAR(straight.x, car.tuning.bodySize.x * 0.5f, 1e-4f);
    EXPECT_NEAR(straight.z, -car.tuning.bodySize.z * 0.5f - 2, 1e-4f);
    eng::Input::reset();
}
