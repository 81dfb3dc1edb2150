// Renders the city sets offscreen from the drivers' viewpoints (behind each level's start,
// 3 m up), with the level's props, its spot marked and the player's car, and writes one PNG
// per view into OUTDIR, so the districts can be looked at. Usage:
//   city_views OUTDIR [LEVEL...] [--size WxH] [--quality Q] [--car N] [--top] [--side] [--cars] [--parked]
// Without levels it draws levels 1, 5, 9, 13 and 15. --top adds a view from high above, --side
// one of the car from its right;
// --cars draws the ten player cars side by side instead, --parked their parked-prop models;
// --frames N also times N frames of each view.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/render/display.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "game/content/cars.h"
#include "game/content/content.h"
#include "game/content/level_table.h"
#include "game/content/scene_json.h"

using namespace curbside::content;
using nlohmann::json;

namespace {

/// The views of a level: behind the car (the chase view), from high above, or from its right.
enum class View { Chase, Top, Side };

// Builds one view of a level as a scene document, which main dumps to text, parses back and
// instantiates. The city, props and car are generate entries, while the camera and light are
// written out in full. The level table supplies the start, its heading and the spot, so a change
// to a level shows up here without further edits.
json viewScene(int level, int car, View view) {
    const LevelInfo& l = levelInfo(level);
    int variant = cityVariantOf(level);
    float yaw = l.startYaw * eng::kDegToRad;
    // Yaw 0 faces +z and yaw 90 faces +x, and right is fwd turned a quarter in the ground plane.
    // At yaw 0 fwd is (0, 0, 1) and right is (1, 0, 0); at yaw 90 they are (1, 0, 0) and (0, 0,
    // -1).
    eng::Vec3 fwd{std::sin(yaw), 0, std::cos(yaw)}, right{fwd.z, 0, -fwd.x};
    bool top = view == View::Top;
    // For a start at x 100, z 50 and yaw 0, the top camera stands at (100, 45, 20), the side one
    // at (106, 1.3, 50) and the chase one at (100, 3, 43).
    eng::Vec3 cam = top                  ? eng::Vec3{l.start.x - fwd.x * 30, 45, l.start.z - fwd.z * 30}
                    : view == View::Side ? eng::Vec3{l.start.x + right.x * 6, 1.3f, l.start.z + right.z * 6}
                                         : eng::Vec3{l.start.x - fwd.x * 7, 3, l.start.z - fwd.z * 7};
    // The side camera stands to the car's right, so it turns 90 degrees left of the car's heading
    // to look back at it: at start yaw 0 it stands towards +x and faces -x.
    float camYaw = view == View::Side ? l.startYaw - 90 : l.startYaw;
    json objects = json::array();
    // The pitch follows the camera's place. From 45 up and 30 back, the car's start lies about 56
    // degrees below the horizon, so a pitch of 50 keeps it near the middle of the 60 degree field
    // of view.
    objects.push_back(
        {{"name", "Camera"},
         {"tag", "MainCamera"},
         {"position", toJson(cam)},
         {"euler", json::array({top                  ? 50
                                : view == View::Side ? 6
                                                     : 10,
                                camYaw, 0})},
         {"components", json::array({{{"type", "Camera"}, {"far", 600}, {"fieldOfView", 60}}})}});
    // Variant 2 gets a lower, dimmer sun from another side and a bluish ambient light; the other
    // variants share one daylight setup.
    bool evening = variant == 2;
    objects.push_back(
        {{"name", "Sun"},
         {"euler", json::array({evening ? 25 : 50, evening ? 250 : 30, 0})},
         {"components", json::array({{{"type", "Light"},
                                      {"intensity", evening ? 0.9 : 1.0},
                                      {"color", evening ? json::array({0.42, 0.34, 0.34, 1})
                                                        : json::array({1, 0.97, 0.9, 1})},
                                      {"ambient", evening ? json::array({0.11, 0.12, 0.19, 1})
                                                          : json::array({0.42, 0.45, 0.52, 1})}}})}});
    // By day the component carries nothing but its type, so its own defaults apply; the evening
    // alone sets colours.
    json sky = {{"type", "RenderSettings"}};
    if (evening) {
        // As the level scene lights the evening district.
        sky["skyTop"] = json::array({0.04, 0.06, 0.16, 1});
        sky["skyHorizon"] = json::array({0.62, 0.32, 0.24, 1});
        sky["fogColor"] = json::array({0.2, 0.17, 0.24, 1});
    }
    objects.push_back({{"name", "Sky"}, {"components", json::array({sky})}});
    objects.push_back({{"generate", "citySet"}, {"variant", variant}});
    objects.push_back(
        {{"name", "Props"}, {"children", json::array({{{"generate", "levelProps"}, {"level", level}}})}});
    // The two quads cover the same ground, and the 0.01 between their heights keeps this one above
    // the marking. The anchor is a flat position whose y goes in as the third coordinate.
    objects.push_back(groundQuad("Spot", l.anchor.x, -0.21f, l.anchor.y, {kSpotWidth, kSpotLength},
                                 l.parkedYaw + 180, look({1, 1, 1, 1}, "bluepark"))
                          .get());
    objects.push_back(groundQuad("Marking", l.anchor.x, -0.22f, l.anchor.y, {kSpotWidth, kSpotLength},
                                 l.parkedYaw + 180, look({1, 1, 1, 1}, "parkroot2"))
                          .get());
    // The player's own model, resting on its wheels.
    const CarSpec& tuning = carSpec(car);
    // The height adds the wheel drop and the wheel radius to the road's height so that the tyres
    // touch the road: a drop of 0.3 and a radius of 0.35 put the car's origin 0.65 above it.
    objects.push_back(
        {{"generate", "playerCar"},
         {"index", car},
         {"name", "PlayerCar"},
         {"position",
          toJson(eng::Vec3{l.start.x, kRoadY + wheelDrop(tuning) + tuning.wheelRadius, l.start.z})},
         {"yaw", l.startYaw},
         {"active", true}});
    return json{{"objects", objects}};
}

/// The ten player cars side by side on the z = 519 street, seen from the side.
json carLineup(bool players) {
    json objects = json::array();
    objects.push_back(
        {{"name", "Camera"},
         {"tag", "MainCamera"},
         {"position", json::array({944, 2.6, 514.5})},
         {"euler", json::array({8, 72, 0})},
         {"components", json::array({{{"type", "Camera"}, {"far", 600}, {"fieldOfView", 45}}})}});
    objects.push_back({{"name", "Sun"},
                       {"euler", json::array({45, 20, 0})},
                       {"components", json::array({{{"type", "Light"}}})}});
    objects.push_back({{"name", "Sky"}, {"components", json::array({{{"type", "RenderSettings"}}})}});
    objects.push_back({{"generate", "citySet"}, {"variant", 1}});
    for (int i = 1; i <= 10; ++i) {
        // The cars stand 6.5 apart, from 951 for the first to 951 + 9 * 6.5 = 1009.5 for the
        // tenth. The camera at x 944 is short of the first and looks along the row.
        float x = 951 + (i - 1) * 6.5f;
        float z = 521.0f;
        // Both models take the same number, but under different keys (index and model), and they
        // are placed at different heights, 0.55 and -0.25, so the two entries cannot share a
        // position.
        if (players)
            objects.push_back({{"generate", "playerCar"},
                               {"index", i},
                               {"name", "car" + std::to_string(i)},
                               {"position", json::array({x, 0.55, z})},
                               {"yaw", 300},
                               {"active", true}});
        else
            objects.push_back({{"generate", "staticCar"},
                               {"name", "car" + std::to_string(i)},
                               {"model", i},
                               {"position", json::array({x, -0.25, z})},
                               {"yaw", 300}});
    }
    return json{{"objects", objects}};
}

} // namespace

// Reads the arguments, opens an offscreen renderer, then draws either the car lineup or the views
// of each level. Returns 2 without OUTDIR, 1 when no GL context opens or a picture cannot be
// written, and otherwise 0. OUTDIR is not created here.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: city_views OUTDIR [LEVEL...] [--size WxH] [--quality Q] [--car N] [--top] [--side]\n");
        return 2;
    }
    std::string out = argv[1];
    std::vector<int> levels;
    int w = 1280, h = 720, quality = 3, car = 2;
    bool top = false, side = false, cars = false, parked = false;
    int timedFrames = 0;
    // A word that matches no option is read as a level number. The ++i steps over an option's
    // value so that it is not taken for one: in --car 3 5, the car is 3 and the level is 5.
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &w, &h);
        else if (!std::strcmp(argv[i], "--quality") && i + 1 < argc)
            quality = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--car") && i + 1 < argc)
            car = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--top"))
            top = true;
        else if (!std::strcmp(argv[i], "--side"))
            side = true;
        else if (!std::strcmp(argv[i], "--cars"))
            cars = true;
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            timedFrames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--parked"))
            parked = true;
        else
            levels.push_back(std::atoi(argv[i]));
    }
    if (levels.empty()) levels = {1, 5, 9, 13, 15};
    // The last argument of 0 keeps a value already in the environment. Mesa's software renderer
    // takes its thread count from this variable, so it is set before the display opens a context.
    setenv("LP_NUM_THREADS", "2", 0);
    registerAll();
    eng::Runtime rt;
    rt.console().setEcho(false);
    eng::DisplayOptions o;
    o.mode = eng::DisplayOptions::Mode::Offscreen;
    // No frame cap, so that --frames times the work of a frame and not a wait.
    o.width = w, o.height = h, o.fpsCap = 0;
    // Declared before the renderer, which is built on it, so that the renderer is destroyed first.
    std::unique_ptr<eng::Display> display;
    std::unique_ptr<eng::Renderer> renderer;
    try {
        display = std::make_unique<eng::Display>(o);
        renderer = std::make_unique<eng::Renderer>(*display);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "no offscreen GL context: %s\n", e.what());
        return 1;
    }
    rt.addSystem(renderer.get());
    eng::Quality::setLevel(quality);
    int rc = 0;
    // With both flags given, the lineup uses the player cars and only cars.png is written.
    if (cars || parked) {
        auto doc = eng::parseSceneText(carLineup(cars).dump(), "city_views");
        rt.replaceScene(eng::instantiateScene(*doc, "Cars"));
        rt.step();
        rt.step();
        std::string path = out + (cars ? "/cars.png" : "/parked.png");
        rc = renderer->screenshot(path) ? 0 : 1;
        std::printf("%s\n", path.c_str());
        // Emptying the list skips the loop below, so levels named together with --cars or --parked
        // are not drawn.
        levels.clear();
    }
    for (int level : levels) {
        // The chase view is always drawn; --top and --side add to it, so one level gives up to
        // three pictures.
        std::vector<View> views{View::Chase};
        if (top) views.push_back(View::Top);
        if (side) views.push_back(View::Side);
        for (View view : views) {
            auto doc = eng::parseSceneText(viewScene(level, car, view).dump(), "city_views");
            rt.replaceScene(eng::instantiateScene(*doc, "CityView"));
            // These two frames run before the clock starts, which keeps the first frames of a new
            // scene out of the timing.
            rt.step();
            rt.step();
            // The timed frames advance the same scene, so the picture taken afterwards shows it
            // that many steps later. The result is an average: 50 frames in 400 ms print as 8.00
            // ms.
            if (timedFrames > 0) {
                auto t0 = std::chrono::steady_clock::now();
                for (int f = 0; f < timedFrames; ++f)
                    rt.step();
                double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                std::printf("level %d: %.2f ms a frame over %d frames\n", level, ms / timedFrames,
                            timedFrames);
            }
            // Level 5 gives level5.png, level5_top.png and level5_side.png.
            std::string path = out + "/level" + std::to_string(level) +
                               (view == View::Top    ? "_top"
                                : view == View::Side ? "_side"
                                                     : "") +
                               ".png";
            // A failed picture sets the exit code but does not stop the remaining views.
            if (!renderer->screenshot(path)) rc = 1;
            const auto& st = renderer->stats();
            std::printf("%s: %d draw calls, %lld triangles, %d batches\n", path.c_str(), st.drawCalls,
                        st.triangles, st.batches);
        }
    }
    rt.shutdown();
    // The renderer is declared after the runtime and so is destroyed before it. Taking it out
    // first means the runtime does not go on holding a pointer to a destroyed system.
    rt.removeSystem(renderer.get());
    return rc;
}
