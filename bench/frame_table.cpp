// The game's speed table on this machine: levels 1, 7 and 12 while driving and the menu, at
// every quality level, offscreen at 1280 x 720 (median fps, 95th-percentile frame time, peak
// memory, the "CityGame" load), the first frame after exec, the headless run with level
// restarts against real time, and beside each row a bare-GL probe drawing as many lit
// triangles as the scene has in view, so that game / probe says how much the game costs over
// the rasterizer itself, and how busy the rasterizer's own threads were (near 100 %: no
// scheduling of the game's work can make that row faster, only less work per pixel can). Each
// figure comes from a process of its own (this program run again with --case), so peak memory
// and the first frame are those of a fresh game.
//
//   LP_NUM_THREADS=2 build/frame_table            the whole table (several minutes)
//   build/frame_table --levels 1,12 --qualities 2 a part of it
//   build/frame_table --shot 12 2 FILE.png [N]    a screenshot of level 12 at quality 2 (after N
//                                                 frames of driving)
//   build/frame_table --load 1                    only the "CityGame" load of level 1
//   build/frame_table --window ...                any of these in a real window on $DISPLAY
//                                                 (a software rasterizer's window waits for
//                                                 each frame to be drawn before showing it)
#include <benchmark/benchmark.h> // linked with every bench; this one prints its own table

#include <SDL2/SDL.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/input/input.h"
#include "engine/render/gl.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "game/menu/menu.h"
#include "game/startup/startapp.h"

namespace {

using Clock = std::chrono::steady_clock;

double nowMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct FrameStats {
    double medianMs = 0, p95Ms = 0;
};

FrameStats statsOf(std::vector<double> ms) {
    FrameStats s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.medianMs = ms[ms.size() / 2];
    s.p95Ms = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    return s;
}

/// Frames go to a real window on the display instead of an offscreen surface.
bool g_window = false;

std::unique_ptr<curbside::GameSession> makeSession(bool headless) {
    curbside::SessionConfig cfg;
    cfg.prefsPath = ":memory:";
    cfg.headless = headless;
    cfg.offscreen = !headless && !g_window;
    cfg.echoConsole = false;
    cfg.keepFrameTimes = true;
    auto game = std::make_unique<curbside::GameSession>(cfg);
    return game;
}

std::string sceneName(curbside::GameSession& g) {
    eng::Scene* s = g.runtime().activeScene();
    return s ? s->name() : "";
}

/// Steps until the active scene is NAME; false after MAX frames.
bool stepUntil(curbside::GameSession& g, const std::string& name, int max = 5000) {
    for (int i = 0; i < max; ++i) {
        if (sceneName(g) == name) return true;
        g.stepFrame();
    }
    return sceneName(g) == name;
}

eng::Renderer* rendererOf(curbside::GameSession& g) {
    for (eng::System* s : g.runtime().systems())
        if (auto* r = dynamic_cast<eng::Renderer*>(s)) return r;
    return nullptr;
}

/// From a fresh start to the menu with the tutorial done and LEVEL next.
bool reachMenu(curbside::GameSession& g, int level) {
    g.prefs().setString("tutorialmode", "true");
    g.prefs().setInt("LevelNumber", level);
    g.start();
    return stepUntil(g, "Menu");
}

/// Starts the level from the menu and steps into the level; the load frame and the level's first
/// frame, in milliseconds, go to LOADMS.
bool enterLevel(curbside::GameSession& g, double& loadMs) {
    for (int i = 0; i < 30; ++i)
        g.stepFrame();
    // As the garage's drive button does: the first car, through the loading scene.
    if (!curbside::Menu::mee) return false;
    curbside::Menu::mee->currentvehicle = 1;
    curbside::startapp::LoadLevel = "CityGame";
    g.runtime().sceneLoader().load("Loading");
    size_t before = 0;
    for (int i = 0; i < 5000 && sceneName(g) != "CityGame"; ++i) {
        before = g.frameTimesMs().size();
        g.stepFrame();
    }
    if (sceneName(g) != "CityGame") return false;
    g.stepFrame();
    const auto& ms = g.frameTimesMs();
    if (ms.size() < before + 2) return false;
    loadMs = ms[before] + ms[before + 1];
    // The level opens on its stage page; its play button starts the level afresh.
    for (int i = 0; i < 30; ++i)
        g.stepFrame();
    eng::SceneObject* play = g.runtime().find("Playgame");
    eng::Button* button = play ? play->getComponent<eng::Button>() : nullptr;
    if (!button) return false;
    unsigned id = g.runtime().activeScene()->id();
    button->press();
    for (int i = 0; i < 600 && g.runtime().activeScene()->id() == id; ++i)
        g.stepFrame();
    return g.runtime().activeScene()->id() != id && sceneName(g) == "CityGame";
}

void drive(float throttle, float steer) {
    eng::Input::setAxisOverride("Vertical", throttle, throttle != 0);
    eng::Input::setAxisOverride("Horizontal", steer, steer != 0);
}

// ---- the bare-GL probe ----

const char* kProbeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
out vec3 vNormal;
void main() { vNormal = aNormal; gl_Position = vec4(aPos, 1.0); })";
const char* kProbeFragment = R"(#version 330 core
in vec3 vNormal;
out vec4 oColor;
uniform vec3 uLight;
void main() { oColor = vec4(vec3(0.6, 0.55, 0.5) * (0.35 + 0.65 * max(dot(normalize(vNormal), uLight), 0.0)), 1.0); })";

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

/// Median frame time of TRIANGLES lit triangles tiling the whole 1280 x 720 screen (each pixel
/// covered about twice, as a level's near-to-far scene is), drawn, swapped and fenced the way
/// any GL program keeps one frame in flight.
FrameStats probe(long long triangles, int frames) {
    SDL_Window* win = SDL_GL_GetCurrentWindow();
    if (!win || triangles <= 0) return {};
    int cols = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(triangles) / 4.0 * 16.0 / 9.0)));
    int rows = std::max(1, static_cast<int>(triangles / 4 / cols));
    std::vector<float> v;
    for (int layer = 0; layer < 2; ++layer)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                float x0 = -1 + 2.0f * c / cols, x1 = -1 + 2.0f * (c + 1) / cols;
                float y0 = -1 + 2.0f * r / rows, y1 = -1 + 2.0f * (r + 1) / rows;
                float z = layer == 0 ? 0.2f : 0.6f; // near layer first, the far one fails depth
                float nx = 0.3f * ((c * 7 + r * 3) % 5 - 2), ny = 0.8f, nz = 0.4f;
                const float quad[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
                for (auto& p : quad)
                    v.insert(v.end(), {p[0], p[1], z, nx, ny, nz});
            }
    GLuint prog = glCreateProgram();
    GLuint vs = compile(GL_VERTEX_SHADER, kProbeVertex), fs = compile(GL_FRAGMENT_SHADER, kProbeFragment);
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1280, 720);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(prog);
    glUniform3f(glGetUniformLocation(prog, "uLight"), 0.36f, 0.8f, 0.48f);
    GLsizei count = static_cast<GLsizei>(v.size() / 6);
    std::vector<double> ms;
    GLsync fence = nullptr;
    for (int i = 0; i < frames + 5; ++i) {
        double t0 = nowMs();
        glClearColor(0.7f, 0.8f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glFlush();
        SDL_GL_SwapWindow(win);
        GLsync next = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (fence) {
            glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
            glDeleteSync(fence);
        }
        fence = next;
        if (i >= 5) ms.push_back(nowMs() - t0);
    }
    glFinish();
    if (fence) glDeleteSync(fence);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(prog);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return statsOf(ms);
}

// ---- how busy the rasterizer's threads are ----

/// CPU milliseconds spent so far by this process's threads whose names start with PREFIX
/// (llvmpipe names its rasterizer threads "llvmpipe-N"), and how many there are.
std::pair<double, int> threadCpuMs(const char* prefix) {
    double ms = 0;
    int threads = 0;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return {0, 0};
    long ticks = sysconf(_SC_CLK_TCK);
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::string base = std::string("/proc/self/task/") + e->d_name;
        std::string comm;
        if (FILE* f = std::fopen((base + "/comm").c_str(), "r")) {
            char buf[64] = {};
            if (std::fgets(buf, sizeof buf, f)) comm = buf;
            std::fclose(f);
        }
        if (comm.rfind(prefix, 0) != 0) continue;
        FILE* f = std::fopen((base + "/stat").c_str(), "r");
        if (!f) continue;
        char buf[1024] = {};
        size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = 0;
        // The fields after the name in parentheses: utime and stime are the 12th and 13th.
        const char* rest = std::strrchr(buf, ')');
        unsigned long user = 0, sys = 0;
        if (rest &&
            std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &sys) == 2) {
            ms += static_cast<double>(user + sys) * 1000.0 / static_cast<double>(ticks);
            ++threads;
        }
    }
    closedir(dir);
    return {ms, threads};
}

// ---- the cases, each in a process of its own ----

constexpr int kMeasured = 300;

/// LEVEL 0 is the menu. Prints "ok median p95 rss_kb load_ms triangles probe_median busy
/// in_view" (TRIANGLES: those the game handed to GL in the last frame; IN_VIEW: the scene's
/// triangles in view, which the probe draws):
/// BUSY is the share of the measured frames' time the rasterizer's threads were at work
/// (1.0: the frame is bound by the rasterizer; -1 where it has no threads of its own).
int runCase(int level, int quality) {
    auto g = makeSession(false);
    if (!reachMenu(*g, std::max(level, 1))) return 3;
    double loadMs = 0;
    if (level > 0) {
        if (!enterLevel(*g, loadMs)) return 4;
        eng::Quality::setLevel(quality);
        for (int i = 0; i < 60 * 11; ++i)
            g->stepFrame(); // the help cards leave after ten seconds
        drive(0.6f, 0.15f);
    } else {
        eng::Quality::setLevel(quality);
        for (int i = 0; i < 60; ++i)
            g->stepFrame();
    }
    size_t from = g->frameTimesMs().size();
    auto rasterFrom = threadCpuMs("llvmpipe");
    double wallFrom = nowMs();
    for (int i = 0; i < kMeasured; ++i) {
        if (i == kMeasured / 2) drive(0.6f, -0.15f);
        g->stepFrame();
    }
    auto rasterTo = threadCpuMs("llvmpipe");
    double wall = nowMs() - wallFrom;
    double busy =
        rasterTo.second > 0 && wall > 0 ? (rasterTo.first - rasterFrom.first) / (rasterTo.second * wall) : -1;
    drive(0, 0);
    std::vector<double> ms(g->frameTimesMs().begin() + static_cast<long>(from), g->frameTimesMs().end());
    FrameStats fs = statsOf(ms);
    long rss = peakRssKb();
    long long triangles = rendererOf(*g) ? rendererOf(*g)->stats().triangles : 0;
    // The probe draws the scene's triangles in view, as a plain GL program would hand them over:
    // the game's own culling is part of what it does better, not a smaller job for the probe.
    long long inView = rendererOf(*g) ? rendererOf(*g)->stats().trianglesInView : 0;
    FrameStats pr = probe(inView, kMeasured);
    std::printf("ok %.3f %.3f %ld %.1f %lld %.3f %.3f %lld\n", fs.medianMs, fs.p95Ms, rss, loadMs, triangles,
                pr.medianMs, busy, inView);
    return 0;
}

/// Only the "CityGame" load of LEVEL, as the table's cases take it (at the quality a fresh game
/// starts with), for quick paired runs. Prints "ok load_ms".
int runLoad(int level) {
    auto g = makeSession(false);
    if (!reachMenu(*g, std::max(level, 1))) return 3;
    double loadMs = 0;
    if (!enterLevel(*g, loadMs)) return 4;
    std::printf("ok %.1f\n", loadMs);
    return 0;
}

/// A screenshot of LEVEL (0: the menu) at QUALITY once the help cards are gone, to FILE, after
/// DRIVING frames of driving as the table's cases drive.
int runShot(int level, int quality, const char* file, int driving) {
    auto g = makeSession(false);
    if (!reachMenu(*g, std::max(level, 1))) return 3;
    double loadMs = 0;
    if (level > 0 && !enterLevel(*g, loadMs)) return 4;
    eng::Quality::setLevel(quality);
    for (int i = 0; i < 60 * 11; ++i)
        g->stepFrame();
    if (level > 0 && driving > 0) {
        drive(0.6f, 0.15f);
        for (int i = 0; i < driving; ++i)
            g->stepFrame();
    }
    return g->screenshot(file) ? 0 : 5;
}

/// Milliseconds from the parent's clock reading T0 (before exec) to the first presented frame.
int runFirstFrame(double t0) {
    auto g = makeSession(false);
    g->start();
    g->stepFrame();
    glFinish();
    std::printf("ok %.1f\n", nowMs() - t0);
    return 0;
}

/// A headless run: to level 1, then thirteen restarts of the level with DRIVESECONDS of driving
/// before each. Prints "ok simulated_seconds wall_seconds".
int runHeadless(double t0, int driveSeconds) {
    auto g = makeSession(true);
    if (!reachMenu(*g, 1)) return 3;
    double load = 0;
    if (!enterLevel(*g, load)) return 4;
    for (int restart = 0; restart <= 13; ++restart) {
        if (restart > 0) {
            g->runtime().sceneLoader().load("CityGame");
            if (!stepUntil(*g, "CityGame")) return 5;
        }
        drive(0.7f, 0.2f);
        for (int i = 0; i < 60 * driveSeconds; ++i)
            g->stepFrame();
        drive(0, 0);
    }
    double simulated = static_cast<double>(g->frameTimesMs().size()) / 60.0;
    std::printf("ok %.2f %.3f\n", simulated, (nowMs() - t0) / 1000.0);
    return 0;
}

/// Seconds of driving before each restart of the headless run.
constexpr int kDriveSeconds = 20;

/// Runs this program again with ARGS and returns the numbers after "ok" on its output.
std::vector<double> child(const char* self, std::vector<std::string> args) {
    std::string cmd = std::string("'") + self + "'";
    if (g_window) cmd += " --window";
    for (auto& a : args)
        cmd += " " + a;
    cmd += " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    char line[512];
    std::vector<double> out;
    while (std::fgets(line, sizeof line, p))
        if (std::strncmp(line, "ok ", 3) == 0) {
            std::istringstream in(line + 3);
            double x;
            while (in >> x)
                out.push_back(x);
        }
    pclose(p);
    return out;
}

const char* const kUsage =
    "usage: frame_table [--levels 1,7,12,0] [--qualities 0,1,2,3,4,5]   the table (level 0 is the menu)\n"
    "       frame_table --case LEVEL QUALITY    one row: ok median_ms p95_ms peak_rss_kb load_ms triangles "
    "probe_ms busy triangles_in_view\n"
    "       frame_table --load LEVEL            the level load alone\n"
    "       frame_table --shot LEVEL QUALITY FILE.png\n"
    "       frame_table --headless T0 [SECONDS] the headless run (T0: the caller's steady clock, ms),\n"
    "                                           SECONDS (20) of driving before each restart\n"
    "       frame_table --window ...           any of the above in a real window on $DISPLAY\n"
    "(LP_NUM_THREADS defaults to 2)\n";

std::vector<int> listArg(const char* s) {
    std::vector<int> out;
    std::istringstream in(s);
    std::string part;
    while (std::getline(in, part, ','))
        out.push_back(std::atoi(part.c_str()));
    return out;
}

std::string t0Arg() {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", nowMs());
    return buf;
}

} // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);
    if (argc >= 2 && std::strcmp(argv[1], "--window") == 0) {
        g_window = true; // dropped from the arguments; the children get it again
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--case") == 0)
        return runCase(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc >= 3 && std::strcmp(argv[1], "--load") == 0) return runLoad(std::atoi(argv[2]));
    if (argc >= 5 && std::strcmp(argv[1], "--shot") == 0)
        return runShot(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argc >= 6 ? std::atoi(argv[5]) : 0);
    if (argc >= 3 && std::strcmp(argv[1], "--first-frame") == 0) return runFirstFrame(std::atof(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "--headless") == 0)
        return runHeadless(std::atof(argv[2]), argc >= 4 ? std::max(1, std::atoi(argv[3])) : kDriveSeconds);

    std::vector<int> levels = {1, 7, 12, 0}, qualities = {0, 1, 2, 3, 4, 5};
    for (int i = 1; i < argc; ++i) {
        bool hasValue = i + 1 < argc;
        if (hasValue && std::strcmp(argv[i], "--levels") == 0)
            levels = listArg(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--qualities") == 0)
            qualities = listArg(argv[++i]);
        else {
            // Anything else (--help too) says how to run it instead of starting the
            // several-minute table.
            bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
            if (!help) std::fprintf(stderr, "frame_table: unknown or incomplete option '%s'\n", argv[i]);
            std::fprintf(help ? stdout : stderr, "%s", kUsage);
            return help ? 0 : 2;
        }
    }
    std::printf("1280x720 %s, LP_NUM_THREADS=%s; load average at start:",
                g_window ? "in a window" : "offscreen", std::getenv("LP_NUM_THREADS"));
    double la[3] = {0, 0, 0};
    if (getloadavg(la, 3) == 3) std::printf(" %.2f %.2f %.2f", la[0], la[1], la[2]);
    std::printf("\n\n| scene | quality | median fps | p95 ms | peak RSS MiB | CityGame load ms | triangles | "
                "triangles in view | probe fps | game/probe | rasterizer busy |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    for (int level : levels)
        for (int q : qualities) {
            auto r = child(argv[0], {"--case", std::to_string(level), std::to_string(q)});
            std::string name = level == 0 ? "menu" : "level " + std::to_string(level);
            if (r.size() < 8) {
                std::printf("| %s | %d | failed | | | | | | | | |\n", name.c_str(), q);
                continue;
            }
            double fps = r[0] > 0 ? 1000.0 / r[0] : 0, probeFps = r[5] > 0 ? 1000.0 / r[5] : 0;
            std::string loadText = level == 0 ? "" : std::to_string(static_cast<int>(r[3]));
            std::string busyText =
                r[6] < 0 ? "" : std::to_string(static_cast<int>(std::lround(r[6] * 100))) + " %";
            std::printf("| %s | %d | %.1f | %.1f | %.0f | %s | %.0f | %.0f | %.1f | %.2f | %s |\n",
                        name.c_str(), q, fps, r[1], r[2] / 1024.0, loadText.c_str(), r[4], r[7], probeFps,
                        probeFps > 0 ? fps / probeFps : 0, busyText.c_str());
            std::fflush(stdout);
        }
    std::vector<double> firsts;
    for (int i = 0; i < 3; ++i) {
        auto r = child(argv[0], {"--first-frame", t0Arg()});
        if (!r.empty()) firsts.push_back(r[0]);
    }
    std::sort(firsts.begin(), firsts.end());
    if (!firsts.empty())
        std::printf("\nfirst frame after exec: %.0f ms (median of %zu)\n", firsts[firsts.size() / 2],
                    firsts.size());
    // An attempt of 20 s is short beside the levels' countdowns of 45 to 150 s; one of 4 s is a
    // player who restarts at once, and weighs the restarts five times as much.
    // Nine runs each, and their spread: a run's time depends on how fast the cores it lands on
    // are, and on a shared host they are not all equally fast.
    for (int drive : {kDriveSeconds, 4}) {
        std::vector<double> game, wall;
        for (int i = 0; i < 9; ++i) {
            auto h = child(argv[0], {"--headless", t0Arg(), std::to_string(drive)});
            if (h.size() < 2 || h[1] <= 0) continue;
            game.push_back(h[0]);
            wall.push_back(h[1]);
        }
        if (wall.empty()) continue;
        std::sort(wall.begin(), wall.end());
        double w = wall[wall.size() / 2];
        std::printf(
            "headless, level 1 with 13 restarts, %d s of driving before each: %.0f s of game in %.2f s "
            "(median of %zu, %.2f to %.2f s): %.0f x real time\n",
            drive, game[0], w, wall.size(), wall.front(), wall.back(), game[0] / w);
    }
    if (getloadavg(la, 3) == 3) std::printf("load average at end: %.2f %.2f %.2f\n", la[0], la[1], la[2]);
    return 0;
}
