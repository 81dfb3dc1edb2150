// Whole frames of the level scene (logic, physics, drawing) offscreen at 1280 x 720 with the
// driving aids all at work: level 12 entered as from the menu, the car backing slowly toward a
// parked car with the wheels turned, so the rear sensor beeps, the guide lines are drawn and
// the arrow points to the spot behind. Run with LP_NUM_THREADS=2 (set here when unset).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/game_session.h"
#include "bench/offscreen_game.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/gl.h"
#include "engine/render/quality.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/parking_sensors.h"
#include "game/level/reversing_guides.h"
#include "game/menu/menu.h"
#include "game/startup/startapp.h"

using namespace eng;

namespace {
const bool g_threads = [] { return setenv("LP_NUM_THREADS", "2", 0) == 0; }();

/// Backs the car toward ParkedCar1's tail from 0.9 m.
void placeBacking() {
    if (auto* car = CarController::current())
        car->object().teleport({1025.3f, 0.6f, 527.2f}, Quat::fromEuler({0, 270, 0}));
}
} // namespace

static void BM_LevelSceneWithDrivingAids(benchmark::State& state) {
    std::unique_ptr<curbside::GameSession> game = curbside::bench::offscreenGame(state);
    if (!game) return;
    auto& prefs = game->prefs();
    prefs.setString("tutorialmode", "true");
    prefs.setInt("LevelNumber", 15);
    curbside::startapp::frommenuscene = true;
    curbside::Menu::record() = curbside::MenuRecord{12, 1, false};
    curbside::Menu::mee = &curbside::Menu::record();
    game->runtime().replaceScene(game->runtime().sceneLoader().build("CityGame"));
    for (int i = 0; i < 240; ++i)
        game->stepFrame(); // the intro and the start hint
    Quality::setLevel(static_cast<int>(state.range(0)));
    Input::setKey("Left Shift", true);
    Input::setKey("Down", true);
    Input::setKey("Left", true);
    placeBacking();
    int frame = 0;
    glFinish();
    for (auto _ : state) {
        if (++frame % 45 == 0) placeBacking();
        game->stepFrame();
    }
    glFinish();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Runtime& rt = game->runtime();
    auto* aids = rt.findPath("DrivingAids");
    bool sensing = aids && aids->getComponent<curbside::ParkingSensors>()->rear().has_value();
    bool guides = aids && aids->getComponent<curbside::ReversingGuides>()->shown();
    SceneObject* arrow = rt.findPath("HUD/SpotPointer");
    state.counters["aids"] = (sensing ? 1 : 0) + (guides ? 1 : 0) + (arrow && arrow->activeSelf() ? 1 : 0);
    Input::reset();
    Quality::setLevel(2);
}

BENCHMARK(BM_LevelSceneWithDrivingAids)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
