// Soak: plays level after level through the real road (the result screen's replay button,
// the loading scene, the level scene anew) in a headless game and prints the resident memory
// after a warm-up and at the end. A long session must not grow.
//   build/level_soak [LEVELS]    (default 1000)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/game_session.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/parking.h"
#include "game/menu/menu.h"
#include "game/startup/startapp.h"

using namespace curbside;

namespace {
// The second number in statm is the resident set in pages, so 25,600 pages of 4,096 bytes give
// 100.0 MB. If the file can't be read, both counts stay 0 and so does the result.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Tests pred before each frame and once more after the last, so a condition already true runs no
// frame and one met by the final frame still counts.
template <class Pred> bool runUntil(GameSession& s, Pred pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        s.stepFrame();
    }
    return pred();
}
} // namespace

int main(int argc, char** argv) {
    int levels = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::string prefs =
        (std::filesystem::temp_directory_path() / ("curbside_soak_" + std::to_string(::getpid()))).string();
    double warm = 0;
    {
        // The session lives in this inner block so that it is destroyed before its preference
        // files are removed below.
        SessionConfig cfg;
        cfg.prefsPath = prefs;
        cfg.echoConsole = false;
        GameSession session(cfg);
        eng::Runtime& rt = session.runtime();
        auto& store = session.prefs();
        store.setString("tutorialmode", "true");
        store.setInt("LevelNumber", 15);
        startapp::frommenuscene = true;
        Menu::record() = MenuRecord{3, 2, false};
        Menu::mee = &Menu::record();
        // Only the first level is entered by a direct build; the later ones come from the replay
        // button.
        rt.replaceScene(rt.sceneLoader().build("CityGame"));
        for (int level = 1; level <= levels; ++level) {
            bool ok = runUntil(
                session,
                [] { return eng::CarController::current() && eng::CarController::current()->engineRunning; },
                60 * 20);
            eng::SceneObject* spot = rt.findPath("parkingset");
            if (!ok || !spot) {
                std::fprintf(stderr, "level %d: the car never started\n", level);
                return 1;
            }
            // Puts the car on the spot's x and z, facing opposite to its yaw: a spot at 90 degrees
            // gives a car at 270.
            eng::Vec3 c = spot->position();
            eng::CarController::current()->object().teleport(
                {c.x, 0.6f, c.z}, eng::Quat::fromEuler({0, spot->euler().y + 180.0f, 0}));
            eng::SceneObject* result = nullptr;
            ok = runUntil(
                session, [&] { return (result = rt.findPath("lvlcomplete")) && result->activeSelf(); },
                60 * 10);
            eng::SceneObject* replay = rt.findPath("lvlcomplete/Replay");
            // The order matters: press() runs only once the result screen is active and the button
            // found, and its return value decides whether the soak goes on.
            if (!ok || !replay || !replay->getComponent<eng::Button>()->press()) {
                std::fprintf(stderr, "level %d: no result screen to replay from\n", level);
                return 1;
            }
            // The level being left is also named CityGame, so waiting for that name alone could
            // succeed before the scene had changed.
            runUntil(
                session, [&] { return rt.activeScene() && rt.activeScene()->name() == "Loading"; }, 60 * 5);
            runUntil(
                session, [&] { return rt.activeScene() && rt.activeScene()->name() == "CityGame"; }, 60 * 5);
            // A run shorter than 50 levels takes its warm figure at its last level, so a run of 20
            // reports almost no growth.
            if (level == 50 || (level == levels && levels < 50)) warm = residentMb();
            if (level % 100 == 0) std::printf("level %d: %.1f MB\n", level, residentMb());
        }
        // Read while the session is still alive, as the warm figure was, so the two compare.
        double end = residentMb();
        std::printf(
            "soak: %d levels; resident %.1f MB after warm-up (level 50), %.1f MB at the end (%+.1f MB)\n",
            levels, warm, end, end - warm);
    }
    for (const char* s : {"", "-wal", "-shm", ".lock"})
        std::filesystem::remove(prefs + s);
    return 0;
}
