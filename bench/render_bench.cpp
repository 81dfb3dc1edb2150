// Frames per second of the renderer offscreen at 1280 x 720 on a city of about 30,000 lit
// triangles: static blocks and lamps batched at scene start, a few moving cars, a UI bar with
// text; and the cost of unbatched meshes. Run with LP_NUM_THREADS=2 (set here when unset) to measure llvmpipe on two threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "bench/offscreen_game.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/edge_filter.h"
#include "engine/render/gl.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

using namespace eng;

namespace {
const bool g_threads = [] { return setenv("LP_NUM_THREADS", "2", 0) == 0; }();

MeshRenderer& addMesh(SceneObject& o, const char* mesh, Color c, bool isStatic) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material.color = c;
    r.isStatic = isStatic;
    return r;
}

/// A grid of city blocks around the origin: 2,300 building boxes and 100 lamp posts (about
/// 30,000 triangles), a ground plane, a light, fog and sky, six cars and a UI bar.
std::unique_ptr<Scene> makeCity(bool lookDown) {
    auto s = std::make_unique<Scene>("bench-city");
    auto& cam = s->createObject("Camera");
    cam.setLocalPosition(lookDown ? Vec3{0, 260, -40} : Vec3{2, 3, -95});
    cam.setLocalEuler(lookDown ? Vec3{80, 0, 0} : Vec3{8, 10, 0});
    cam.addComponent<Camera>().farClip = 600;
    auto& sun = s->createObject("Sun");
    sun.setLocalEuler({50, 30, 0});
    sun.addComponent<Light>();
    s->createObject("Sky").addComponent<RenderSettings>();
    auto& ground = s->createObject("Ground");
    ground.setLocalScale({500, 1, 500});
    addMesh(ground, "plane", {0.33f, 0.34f, 0.36f}, true);
    int n = 0;
    for (int bx = -6; bx < 6; ++bx)
        for (int bz = -6; bz < 6; ++bz)
            for (int i = 0; i < 16 && n < 2300; ++i, ++n) {
                auto& b = s->createObject("Building");
                float h = 4 + static_cast<float>((bx * 7 + bz * 13 + i * 5) % 17);
                b.setLocalPosition({bx * 40.0f + (i % 4) * 7.5f + 5, h * 0.5f, bz * 40.0f + (i / 4) * 7.5f + 5});
                b.setLocalScale({6, h, 6});
                addMesh(b, "box", {0.5f + 0.03f * (i % 5), 0.45f, 0.4f + 0.04f * (i % 3)}, true);
            }
    for (int i = 0; i < 100; ++i) {
        auto& post = s->createObject("Lamp Post");
        post.setLocalPosition({(i % 10) * 40.0f - 200 + 2, 2, (i / 10) * 40.0f - 200 + 2});
        post.setLocalScale({0.2f, 4, 0.2f});
        addMesh(post, "cylinder", {0.25f, 0.27f, 0.3f}, true);
    }
    for (int i = 0; i < 6; ++i) {
        auto& car = s->createObject("Car");
        car.setLocalPosition({-20.0f + i * 8, 0.6f, -80.0f + i * 6});
        auto& body = car.createChild("Body");
        body.setLocalScale({1.8f, 0.7f, 4});
        addMesh(body, "box", {0.8f, 0.1f + 0.1f * i, 0.1f}, false);
        auto& cabin = car.createChild("Cabin");
        cabin.setLocalPosition({0, 0.6f, -0.3f});
        cabin.setLocalScale({1.6f, 0.55f, 2});
        addMesh(cabin, "box", {0.2f, 0.25f, 0.3f}, false);
    }
    auto& lamp = s->createObject("Lamp");
    lamp.setLocalPosition({6, 4.5f, -80});
    lamp.addComponent<LensFlare>();
    auto& canvas = s->createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& bar = canvas.createChild("Bar");
    bar.setLocalPosition({0, 320, 0});
    auto& img = bar.addComponent<Image>();
    img.size = {1280, 80};
    img.color = {0, 0, 0, 0.5f};
    auto& label = bar.addComponent<Label>();
    label.text = "Level 7   0:42";
    label.size = {600, 70};
    return s;
}

struct Rig {
    Runtime rt;
    std::unique_ptr<Display> display;
    std::unique_ptr<Renderer> renderer;
    Rig() {
        rt.console().setEcho(false);
        DisplayOptions o;
        o.mode = DisplayOptions::Mode::Offscreen;
        o.fpsCap = 0;
        display = std::make_unique<Display>(o);
        renderer = std::make_unique<Renderer>(*display);
        rt.addSystem(renderer.get());
    }
    ~Rig() {
        rt.shutdown();
        rt.removeSystem(renderer.get());
    }
};

/// The offscreen display and renderer; null, and the benchmark skipped with the reason, when no
/// offscreen GL exists.
std::unique_ptr<Rig> makeRig(benchmark::State& state) {
    try {
        return std::make_unique<Rig>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void runCity(benchmark::State& state, bool lookDown) {
    std::unique_ptr<Rig> rig = makeRig(state);
    if (!rig) return;
    Quality::setLevel(static_cast<int>(state.range(0)));
    rig->rt.replaceScene(makeCity(lookDown));
    std::vector<SceneObject*> cars;
    for (auto& r : rig->rt.activeScene()->roots())
        if (r->name() == "Car") cars.push_back(r.get());
    for (int i = 0; i < 3; ++i) rig->rt.step(); // warm up: uploads, atlases
    glFinish();
    long long frame = 0;
    for (auto _ : state) {
        for (SceneObject* c : cars) c->setLocalEuler({0, static_cast<float>(frame % 360), 0});
        rig->rt.step();
        rig->display->present(); // as the game does: llvmpipe overlaps a frame's drawing with the next
        ++frame;
    }
    const RenderStats& st = rig->renderer->stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["draws"] = st.drawCalls;
    Quality::setLevel(2);
}
} // namespace

/// Single (unbatched) meshes: RANGE(0) moving boxes in view, one draw call each.
static void BM_DynamicBoxes(benchmark::State& state) {
    std::unique_ptr<Rig> rig = makeRig(state);
    if (!rig) return;
    auto s = std::make_unique<Scene>("bench-boxes");
    auto& cam = s->createObject("Camera");
    cam.setLocalPosition({0, 20, -40});
    cam.setLocalEuler({25, 0, 0});
    cam.addComponent<Camera>();
    s->createObject("Sun").addComponent<Light>();
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < state.range(0); ++i) {
        auto& b = s->createObject("Box");
        b.setLocalPosition({(i % 25) * 2.0f - 25, 0, (i / 25) * 2.0f});
        addMesh(b, "box", {0.8f, 0.5f, 0.2f}, false);
        boxes.push_back(&b);
    }
    rig->rt.replaceScene(std::move(s));
    rig->rt.step();
    glFinish();
    long long frame = 0;
    for (auto _ : state) {
        for (SceneObject* b : boxes) b->setLocalEuler({0, static_cast<float>(frame % 360), 0});
        rig->rt.step();
        rig->display->present(); // as the game does: llvmpipe overlaps a frame's drawing with the next
        ++frame;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = rig->renderer->stats().drawCalls;
}

/// The game's level scene as a first-run player drives it, once the help cards are gone, at
/// quality RANGE(0): whole frames of the game (logic, physics, drawing), offscreen.
static void BM_LevelScene(benchmark::State& state) {
    std::unique_ptr<curbside::GameSession> game = curbside::bench::offscreenGame(state);
    if (!game) return;
    Quality::setLevel(static_cast<int>(state.range(0)));
    game->start();
    for (int i = 0; i < 3000; ++i) {
        game->stepFrame();
        Scene* s = game->runtime().activeScene();
        if (s && s->name() == "CityGame") break;
    }
    // The first-run help cards leave after ten seconds; measure the drive that follows.
    for (int i = 0; i < 60 * 11; ++i) game->stepFrame();
    glFinish();
    for (auto _ : state) game->stepFrame(); // draws and presents
    glFinish();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Quality::setLevel(2);
}

/// What it costs to bring a scene drawn into a texture target to the window, apart from the
/// rest of a frame: "copy_ms" for the plain copy of the levels that scale their scene,
/// "filter_ms" for the edge filter of the smoothed levels. Each iteration times one of each in
/// turn, so that a shared host's swings of speed weigh the same on both. A 1280 x 720 scene of
/// blocks with hard edges, as a city's outlines are.
static void BM_ScenePasses(benchmark::State& state) {
    std::unique_ptr<Rig> rig = makeRig(state);
    if (!rig) return;
    const int w = 1280, h = 720;
    RenderTarget scene(w, h, 0);
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k)
                px[(static_cast<size_t>(y) * w + x) * 4 + k] =
                    static_cast<unsigned char>(((x / 37 * 7 + y / 23 * 13) % 5) * 50 + k * 20);
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EdgeFilter filter;
    auto copy = [&] {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    };
    auto filtered = [&] { filter.draw(scene.colorTexture(), w, h); };
    auto timed = [](auto&& pass) {
        auto t0 = std::chrono::steady_clock::now();
        pass();
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    timed(copy);
    timed(filtered); // links the filter's programs
    double copyMs = 0, filterMs = 0;
    for (auto _ : state) {
        copyMs += timed(copy);
        filterMs += timed(filtered);
    }
    double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["copy_ms"] = copyMs / n;
    state.counters["filter_ms"] = filterMs / n;
}

/// The street-level view the game uses: part of the city in view, the rest culled.
static void BM_CityStreetView(benchmark::State& state) { runCity(state, false); }
/// Worst case: the whole city in view from above.
static void BM_CityFromAbove(benchmark::State& state) { runCity(state, true); }

BENCHMARK(BM_CityStreetView)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CityFromAbove)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_LevelScene)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScenePasses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DynamicBoxes)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
