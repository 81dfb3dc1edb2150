// Frames per second of the main menu offscreen at 1280 x 720: the showroom with the car on
// display and the orbiting camera under the menu page's strips and buttons, whole frames of
// the game (logic, drawing, present), at quality RANGE(0). The menu selects quality 3 for the
// default setting. Run with LP_NUM_THREADS=2 (set here when unset) to measure llvmpipe on two
// threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/game_session.h"
#include "bench/offscreen_game.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/gl.h"
#include "engine/render/quality.h"
#include "game/menu/menu.h"

namespace {
const bool g_threads = [] { return setenv("LP_NUM_THREADS", "2", 0) == 0; }();

void BM_MenuScene(benchmark::State& state) {
    std::unique_ptr<curbside::GameSession> game = curbside::bench::offscreenGame(state);
    if (!game) return;
    game->prefs().setString("tutorialmode", "true");
    game->start();
    for (int i = 0; i < 600; ++i) {
        game->stepFrame();
        eng::Scene* s = game->runtime().activeScene();
        if (s && s->name() == "Menu") break;
    }
    if (!curbside::Menu::mee || !curbside::Menu::mee->controller) {
        state.SkipWithError("the menu scene did not start");
        return;
    }
    curbside::Menu::mee->controller->MenuIn();
    for (int i = 0; i < 90; ++i)
        game->stepFrame(); // the page is in, the field of view settled
    eng::Quality::setLevel(static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i)
        game->stepFrame();
    glFinish();
    for (auto _ : state)
        game->stepFrame(); // draws and presents
    glFinish();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    eng::Quality::setLevel(2);
}
} // namespace

BENCHMARK(BM_MenuScene)->Arg(0)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
