#include "app/game_session.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/heap_policy.h"
#include "engine/core/message_text.h"
#include "engine/core/quit_request.h"
#include "engine/core/url_opener.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/touch_controls.h"
#include "game/content/content.h"
#include "game/startup/saved_state.h"
#include "game/startup/startapp.h"

namespace curbside {

namespace {
/// The scenes of the build, in order; the first is the splash.
const char* const kScenes[] = {"splash", "start", "Menu", "Loading", "CityGame"};
const char* const kLevelScene = "CityGame";
} // namespace

/// The engine systems that touch the outside world (window, GL, sound, devices).
struct GameSession::Platform {
    Platform(const SessionConfig& cfg, eng::Runtime& rt, bool& running) : rt(rt), running(running) {
        try {
            open(cfg);
        } catch (...) {
            // A device that fails to open (no video driver, no GL context): the systems made
            // so far leave the runtime before they go, and the caller says why.
            leave();
            throw;
        }
    }
    ~Platform() { leave(); }
    void open(const SessionConfig& cfg) {
        ui = std::make_unique<eng::UiSystem>();
        ui->setScreenSize(cfg.width, cfg.height);
        rt.addSystem(ui.get());
        physics = std::make_unique<eng::PhysicsWorld>();
        rt.addSystem(physics.get());
        if (!cfg.headless) {
            eng::DisplayOptions opts;
            opts.mode =
                cfg.offscreen ? eng::DisplayOptions::Mode::Offscreen : eng::DisplayOptions::Mode::Windowed;
            opts.width = cfg.width;
            opts.height = cfg.height;
            opts.fpsCap = cfg.offscreen ? 0 : cfg.fpsCap;
            display = std::make_unique<eng::Display>(opts);
            input = std::make_unique<eng::SdlInput>();
            input->setWindowSize(display->width(), display->height());
            display->addEventHandler([this](const SDL_Event& e) { input->handleEvent(e); });
            renderer = std::make_unique<eng::Renderer>(*display);
            ScreenSleep::apply = [this](bool awake) { display->setKeepAwake(awake); };
        }
        audio = std::make_unique<eng::AudioSystem>(cfg.headless);
        rt.addSystem(audio.get());
        if (renderer) rt.addSystem(renderer.get());
    }
    void leave() {
        ScreenSleep::apply = nullptr;
        for (eng::System* s :
             {static_cast<eng::System*>(ui.get()), static_cast<eng::System*>(physics.get()),
              static_cast<eng::System*>(audio.get()), static_cast<eng::System*>(renderer.get())})
            if (s) rt.removeSystem(s);
    }
    void beginFrame() {
        if (!display) return;
        if (!display->pollEvents()) running = false;
        ui->setScreenSize(display->width(), display->height());
        input->setWindowSize(display->width(), display->height());
        eng::TouchControls::setScreenSize(display->width(), display->height());
    }
    /// SDL fell back to an invisible driver although a window was asked for (the named
    /// display does not open): such a window would spin on unseen.
    bool windowUnseen(const SessionConfig& cfg) const {
        if (!display || cfg.offscreen) return false;
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        if (!driver || (chosen && *chosen)) return false;
        return std::string(driver) == "offscreen" || std::string(driver) == "dummy";
    }
    void endFrame() {
        if (display) display->present();
    }
    bool screenshot(const std::string& path) { return renderer && renderer->screenshot(path); }

    eng::Runtime& rt;
    bool& running;
    std::unique_ptr<eng::UiSystem> ui;
    std::unique_ptr<eng::PhysicsWorld> physics;
    std::unique_ptr<eng::Display> display;
    std::unique_ptr<eng::SdlInput> input;
    std::unique_ptr<eng::Renderer> renderer;
    std::unique_ptr<eng::AudioSystem> audio;
};

std::string GameSession::assetDir() {
    if (const char* env = std::getenv("CURBSIDE_ASSETS"); env && *env) return env;
    return CURBSIDE_ASSET_DIR;
}

GameSession::GameSession(const SessionConfig& cfg) : m_cfg(cfg) {
    // Memory counts where there is a picture; a headless game is wanted fast.
    if (cfg.headless)
        eng::keepFreedMemory();
    else
        eng::returnFreedMemoryToSystem();
    m_rt.console().setEcho(cfg.echoConsole);
    if (!cfg.logFile.empty())
        if (std::string problem = m_rt.console().openLogFile(cfg.logFile); !problem.empty())
            throw std::runtime_error("--log: cannot write " + eng::quotedForMessage(cfg.logFile) + ": " +
                                     problem);
    m_rt.time().fixedStep = cfg.fixedStep;
    if (!cfg.clock.empty()) {
        auto t = eng::DateTime::parse(cfg.clock);
        if (!t) throw std::runtime_error("--clock: '" + cfg.clock + "' is not MM/dd/yyyy HH:mm:ss");
        m_rt.clock().set(*t);
    }
    m_lock = std::make_unique<eng::StoreLock>(cfg.prefsPath);
    eng::StoreOptions store;
    store.console = &m_rt.console();
    store.moveAsideNonDatabase = !cfg.prefsChosen;
    store.busyTimeoutMs = 250;    // the prefs command holds the file for milliseconds at most
    store.autoCheckpoint = false; // checkpoints run at scene changes (stepFrame)
    store.vfs = cfg.storeVfs;
    m_prefs = std::make_unique<eng::PreferenceStore>(cfg.prefsPath, store);
    m_prefs->setKeyRules(savedStateRules());
    m_rt.setPrefs(m_prefs.get());
    content::registerAll();
    for (const char* name : kScenes)
        m_rt.sceneLoader().registerFile(name, assetDir() + "/scenes/" + name + ".json");
    m_platform = std::make_unique<Platform>(cfg, m_rt, m_running);
    if (m_platform->windowUnseen(cfg))
        throw std::runtime_error("no usable display (DISPLAY or WAYLAND_DISPLAY names none that opens); "
                                 "run with --offscreen or --headless");
    // Scripted and headless runs never start the browser.
    eng::UrlOpener::setLaunchAllowed(!cfg.fixedStep);
}

GameSession::~GameSession() {
    m_rt.shutdown();
    m_platform.reset();
    eng::UrlOpener::setLaunchAllowed(true);
}

bool GameSession::running() const {
    return m_running && !eng::QuitRequest::requested();
}

void GameSession::start() {
    eng::Input::reset();
    eng::QuitRequest::clear();
    m_rt.replaceScene(m_rt.sceneLoader().build(kScenes[0]));
    // The level is the largest file by far: it is read while the splash and the menu run, so
    // that the loading screen finds it read (a windowed run shows its splash meanwhile).
    m_rt.sceneLoader().prefetch(kLevelScene);
}

void GameSession::stepFrame() {
    // Real-time runs step by the measured frame time (the cap holds it near 1/60 s); a long
    // stall (a dragged window, a breakpoint) counts as at most a tenth of a second.
    auto t0 = std::chrono::steady_clock::now();
    float dt = eng::kFixedFrame;
    if (!m_cfg.fixedStep && m_lastFrame)
        dt = std::min(0.1f, std::chrono::duration<float>(t0 - *m_lastFrame).count());
    m_lastFrame = t0;
    stepFrame(dt);
}

void GameSession::stepFrame(float dt) {
    auto t0 = std::chrono::steady_clock::now();
    m_platform->beginFrame();
    const std::string& notice = m_saveNotice.update(*m_prefs, m_rt.time().unscaledTime);
    if (!notice.empty() && m_platform->renderer)
        eng::Gui::label(16, 16, static_cast<float>(m_cfg.width) - 32, 32, notice, {1.0f, 0.85f, 0.3f, 1.0f},
                        20);
    m_rt.step(dt);
    // Between scenes the WAL goes into the file, so no write during play waits for that.
    if (m_rt.activeScene() != m_lastScene) {
        m_lastScene = m_rt.activeScene();
        m_prefs->checkpoint();
    }
    m_platform->endFrame();
    eng::Input::beginFrame();
    if (m_cfg.keepFrameTimes)
        m_frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
}

bool GameSession::screenshot(const std::string& path) {
    return m_platform->screenshot(path);
}

void GameSession::resize(int w, int h) {
    if (m_platform->display) {
        m_platform->display->resize(w, h);
        w = m_platform->display->width();
        h = m_platform->display->height();
    }
    m_platform->ui->setScreenSize(w, h);
    eng::TouchControls::setScreenSize(w, h);
}

} // namespace curbside
