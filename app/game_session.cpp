#include "app/game_session.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/input/input.h"
#include "game/content/content.h"

namespace curbside {

namespace {
/// The scenes of the build, in order; the first is the splash.
const char* const kScenes[] = {"splash", "start", "Menu", "Loading", "CityGame"};
} // namespace

/// The engine systems that touch the outside world (window, GL, sound, devices).
struct GameSession::Platform {
    explicit Platform(const SessionConfig& cfg, eng::Runtime& rt) {}
    void beginFrame() {}
    void endFrame() {}
    bool screenshot(const std::string& path) { return false; }
};

std::string GameSession::assetDir() {
    if (const char* env = std::getenv("CURBSIDE_ASSETS"); env && *env) return env;
    return CURBSIDE_ASSET_DIR;
}

GameSession::GameSession(const SessionConfig& cfg) : m_cfg(cfg) {
    m_rt.console().setEcho(cfg.echoConsole);
    if (!cfg.logFile.empty() && !m_rt.console().openLogFile(cfg.logFile))
        throw std::runtime_error("--log: cannot write '" + cfg.logFile + "'");
    m_rt.time().fixedStep = cfg.fixedStep;
    if (!cfg.clock.empty()) {
        auto t = eng::DateTime::parse(cfg.clock);
        if (!t) throw std::runtime_error("--clock: '" + cfg.clock + "' is not MM/dd/yyyy HH:mm:ss");
        m_rt.clock().set(*t);
    }
    m_prefs = std::make_unique<eng::PreferenceStore>(cfg.prefsPath, &m_rt.console());
    m_rt.setPrefs(m_prefs.get());
    content::registerAll();
    for (const char* name : kScenes)
        m_rt.sceneLoader().registerFile(name, assetDir() + "/scenes/" + name + ".json");
    m_platform = std::make_unique<Platform>(cfg, m_rt);
}

GameSession::~GameSession() {
    m_rt.shutdown();
    m_platform.reset();
}

void GameSession::start() {
    eng::Input::reset();
    m_rt.replaceScene(m_rt.sceneLoader().build(kScenes[0]));
}

void GameSession::stepFrame() {
    auto t0 = std::chrono::steady_clock::now();
    m_platform->beginFrame();
    m_rt.step();
    m_platform->endFrame();
    eng::Input::beginFrame();
    m_frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
}

bool GameSession::screenshot(const std::string& path) { return m_platform->screenshot(path); }

} // namespace curbside
