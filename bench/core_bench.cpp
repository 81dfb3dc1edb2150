// Engine core costs: one frame of a busy scene, and one preference write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/delayed_call.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tweener.h"

using namespace eng;

namespace {
class Spinner : public Component {
  public:
    void update() override { object().setLocalEuler({0, 0, static_cast<float>(++frames)}); }
    void bindOperations(OperationTable& ops) override { ops.add("Ping", [this] { ++pings; }); }
    int frames = 0, pings = 0;
};
} // namespace

/// One frame of 2,000 objects (each with an updating component), 200 running tweens and 100
/// pending delayed calls.
static void BM_FrameOfBusyScene(benchmark::State& state) {
    Runtime rt;
    auto scene = std::make_unique<Scene>("bench");
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 2000; ++i) {
        SceneObject& parent = scene->createObject("Obj" + std::to_string(i));
        spinners.push_back(&parent.addComponent<Spinner>());
    }
    rt.replaceScene(std::move(scene));
    long long frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Keep 200 tweens and 100 calls alive whatever their lengths.
        while (rt.tweener().size() < 200) {
            SceneObject& o = spinners[rt.tweener().size() * 7 % spinners.size()]->object();
            rt.tweener().moveX(o, static_cast<float>(frame % 50), 1.0f + static_cast<float>(rt.tweener().size() % 5));
        }
        while (rt.delayedCalls().size() < 100)
            DelayedCall::invoke(*spinners[rt.delayedCalls().size()], "Ping", 0.5f + (rt.delayedCalls().size() % 10) * 0.1f);
        state.ResumeTiming();
        rt.step();
        ++frame;
    }
}
BENCHMARK(BM_FrameOfBusyScene)->Unit(benchmark::kMicrosecond);

/// One committed preference write (the car writes its top speed in consecutive frames), with
/// the 99th percentile and the slowest over the run. Arg 1: SQLite's automatic checkpoints
/// (one write in a thousand stalls on one); arg 0: as the game runs, checkpoints only at scene
/// changes (here every 600 writes, outside the timing).
static void BM_PreferenceWrite(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() / ("curbside_bench_" + std::to_string(::getpid()) + ".sqlite3");
    std::vector<double> us;
    {
        StoreOptions options;
        options.autoCheckpoint = state.range(0) != 0;
        PreferenceStore store(path.string(), options);
        float v = 0;
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            store.setFloat("TopSpeed", v += 0.1f);
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            if (!options.autoCheckpoint && us.size() % 600 == 0) {
                state.PauseTiming();
                store.checkpoint();
                state.ResumeTiming();
            }
        }
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["p99_us"] = us[static_cast<size_t>(static_cast<double>(us.size()) * 0.99)];
        state.counters["max_us"] = us.back();
    }
    for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + s);
}
BENCHMARK(BM_PreferenceWrite)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
