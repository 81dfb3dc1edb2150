// Cost of physics steps: one car driving down a street among 1,000 static boxes (the size of
// a city district), and the same world with the car standing still.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/car_controller.h"

using namespace eng;

namespace {

void addBox(Scene& s, const char* name, Vec3 pos, Vec3 size) {
    SceneObject& o = s.createObject(name);
    o.setLocalPosition(pos);
    o.addComponent<BoxCollider>().size = size;
}

/// A 300 m street with ten rows of buildings either side: 1,000 boxes, plus the road.
std::unique_ptr<Scene> cityStreet() {
    auto s = std::make_unique<Scene>("bench");
    // The road spans z -10 to 310 with its top at y -0.25, which is where the 3 m high buildings
    // centred at 1.25 have their base.
    addBox(*s, "road", {0, -0.75f, 150}, {60, 1, 320});
    const float xs[10] = {-26, -22, -18, -14, -10, 10, 14, 18, 22, 26};
    // Rows stand 3 m apart, the last at z 297, and the nearest walls are at x -8.75 and 8.75,
    // which leaves the car's lane at x 0 clear.
    for (int row = 0; row < 100; ++row)
        for (float x : xs)
            addBox(*s, "building", {x, 1.25f, row * 3.0f}, {2.5f, 3, 2.5f});
    SceneObject& car = s->createObject("car");
    car.setLocalPosition({0, 0.7f, 5});
    car.addComponent<CarController>();
    car.addComponent<Rigidbody>();
    car.addComponent<BoxCollider>();
    for (const char* marker : {"front", "back", "frontwrong", "backwrong"}) {
        SceneObject& m = car.createChild(marker);
        // The first letter picks the end of the car: front and frontwrong share z 1.85, back and
        // backwrong share -1.85.
        m.setLocalPosition({0, 0, marker[0] == 'f' ? 1.85f : -1.85f});
        auto& c = m.addComponent<BoxCollider>();
        c.size = {0.4f, 0.4f, 0.4f};
        c.isTrigger = true;
    }
    return s;
}

void runStreet(benchmark::State& state, bool driving) {
    // Declared before the runtime, so it is destroyed after the runtime that holds a pointer to
    // it.
    PhysicsWorld world;
    Runtime rt;
    rt.console().setEcho(false);
    rt.addSystem(&world);
    rt.replaceScene(cityStreet());
    CarController* car = CarController::current();
    car->canControl = true;
    rt.runFrames(60);
    Rigidbody* body = car->getComponent<Rigidbody>();
    car->setScriptInput(driving ? 0.6f : 0.0f, 0, true);
    for (auto _ : state) {
        // Steps the physics directly and not through a runtime frame, so an iteration is one
        // sub-step.
        world.physicsStep(PhysicsWorld::kSubStep);
        // Sends the car back to its starting place before the road ends at z 310, so a run can
        // last any number of iterations.
        if (car->object().position().z > 280) body->teleport({0, 0.7f, 5}, Quat{});
    }
    // The street adds 1,006 box colliders to hold this against: 1,000 buildings, the road, the
    // car's body and its four markers.
    state.counters["colliders"] = world.colliderCount();
}

void BM_CarDrivingAmong1000Boxes(benchmark::State& state) {
    runStreet(state, true);
}
void BM_CarStandingAmong1000Boxes(benchmark::State& state) {
    runStreet(state, false);
}

} // namespace

BENCHMARK(BM_CarDrivingAmong1000Boxes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CarStandingAmong1000Boxes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
