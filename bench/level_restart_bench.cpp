// What a level restart costs in a headless game: building the level scene from its read
// document (objects, components, fields), and the whole restart as the game does it (the old
// scene unloaded, the new one built and started, its first frame). Also the first read of the
// level, as the loading screen waits for it: the file parsed, its generators run, its build
// worked out.
//   build/level_restart_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_session.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_loader.h"
#include "game/menu/menu.h"
#include "game/startup/startapp.h"

using namespace curbside;

namespace {
/// A headless game in level 3 reached from the menu, its first frames run.
std::unique_ptr<GameSession> levelSession() {
    SessionConfig cfg;
    cfg.prefsPath = ":memory:";
    cfg.echoConsole = false;
    auto s = std::make_unique<GameSession>(cfg);
    s->prefs().setString("tutorialmode", "true");
    s->prefs().setInt("LevelNumber", 3);
    startapp::frommenuscene = true;
    Menu::record() = MenuRecord{3, 1, false};
    Menu::mee = &Menu::record();
    eng::Runtime& rt = s->runtime();
    rt.replaceScene(rt.sceneLoader().build("CityGame"));
    for (int i = 0; i < 10; ++i)
        s->stepFrame();
    return s;
}
} // namespace

/// The level scene built from its cached document and thrown away unstarted.
static void BM_LevelSceneBuild(benchmark::State& state) {
    auto s = levelSession();
    eng::SceneLoader& loader = s->runtime().sceneLoader();
    for (auto _ : state) {
        auto scene = loader.build("CityGame");
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_LevelSceneBuild)->Unit(benchmark::kMillisecond);

/// One restart: the running level unloaded, the level built and started, one frame run.
static void BM_LevelRestart(benchmark::State& state) {
    auto s = levelSession();
    for (auto _ : state) {
        s->runtime().sceneLoader().load("CityGame");
        s->stepFrame();
    }
}
BENCHMARK(BM_LevelRestart)->Unit(benchmark::kMillisecond);

/// The level file read from scratch: parsed, its districts and props generated, its build
/// planned (what the game reads ahead on a worker while the splash and the menu run).
static void BM_LevelDocumentRead(benchmark::State& state) {
    auto s = levelSession();
    const std::string path = GameSession::assetDir() + "/scenes/CityGame.json";
    for (auto _ : state) {
        auto doc = eng::parseSceneFile(path);
        eng::planSceneBuild(*doc);
        benchmark::DoNotOptimize(eng::textsOf(*doc).get());
        state.PauseTiming(); // the game keeps the document; letting it go is not the read's cost
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelDocumentRead)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
