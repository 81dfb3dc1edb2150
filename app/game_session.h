// A game session: the runtime with the game's scenes, content, preference store and engine
// systems wired together. The application runs one; tests run them in-process too.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/save_notice.h"
#include "engine/prefs/store_lock.h"

namespace curbside {

struct SessionConfig {
    std::string prefsPath;    ///< required (":memory:" for a throwaway store)
    bool prefsChosen = false; ///< the player named the store (--prefs): refuse what is no store
    bool headless = true;     ///< no renderer and no audio device
    bool offscreen = false;   ///< render without a display
    int width = 1280, height = 720;
    bool fixedStep = true;
    std::string logFile;
    std::string clock; ///< start the local clock here when set
    bool echoConsole = true;
    int fpsCap = 60;
    const char* storeVfs = nullptr; ///< tests: a SQLite VFS that injects storage faults
    bool keepFrameTimes = false;    ///< --bench: keep every frame's time (memory grows with the run)
};

class GameSession {
  public:
    explicit GameSession(const SessionConfig& cfg);
    ~GameSession();

    /// Loads the first scene of the game (the splash).
    void start();
    /// Runs one frame: input, the runtime's frame, drawing, presenting.
    void stepFrame();
    /// Runs one frame lasting DT seconds (a windowed run's measured frame time); fixed-step
    /// sessions run 1/60 s whatever DT says.
    void stepFrame(float dt);
    /// False once the player closed the window or pressed a quit button.
    bool running() const;
    /// Writes a screenshot of the last frame; false without a renderer.
    bool screenshot(const std::string& path);
    /// Changes the window (or, headless, the laid-out screen) to W x H pixels.
    void resize(int w, int h);

    eng::Runtime& runtime() { return m_rt; }
    eng::PreferenceStore& prefs() { return *m_prefs; }
    /// The notice about unsaved progress shown this frame ("" when none).
    const std::string& saveNotice() const { return m_saveNotice.text(); }
    /// Every frame's time in ms, kept only with SessionConfig::keepFrameTimes.
    const std::vector<double>& frameTimesMs() const { return m_frameMs; }

    /// The folder of the game's assets (scene files).
    static std::string assetDir();

  private:
    struct Platform;
    SessionConfig m_cfg;
    eng::Runtime m_rt;
    std::unique_ptr<eng::StoreLock> m_lock;
    std::unique_ptr<eng::PreferenceStore> m_prefs;
    eng::SaveNotice m_saveNotice;
    const void* m_lastScene = nullptr;
    std::unique_ptr<Platform> m_platform;
    bool m_running = true;
    std::vector<double> m_frameMs;
    std::optional<std::chrono::steady_clock::time_point> m_lastFrame;
};

} // namespace curbside
