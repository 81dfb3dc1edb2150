// An in-process game for tests: a headless session on a throwaway preference store, with
// helpers to run frames until something happens.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"

namespace curbside::test {

class GameHarness {
  public:
    /// A headless game on a fresh store (or on the store at PREFSPATH when given).
    explicit GameHarness(const std::string& prefsPath = "", const char* storeVfs = nullptr);
    ~GameHarness();

    GameSession& session() { return *m_session; }
    eng::Runtime& rt() { return m_session->runtime(); }
    eng::PreferenceStore& prefs() { return m_session->prefs(); }
    const std::string& prefsPath() const { return m_prefsPath; }

    void start() { m_session->start(); }
    void frames(int n);
    /// Runs from now on as a windowed game does: frames last as long as they took, here the
    /// lengths in STEPS in turn (seconds); an empty list goes back to fixed 1/60 s frames.
    void setFrameSteps(std::vector<float> steps);
    /// Runs frames until PRED holds (at most MAXFRAMES); returns the frames run, or -1.
    int runUntil(const std::function<bool()>& pred, int maxFrames = 6000);
    /// Runs frames until the active scene is NAME; returns the frames run, or -1.
    int runUntilScene(const std::string& name, int maxFrames = 6000);
    std::string sceneName();
    /// Restarts the game on the same store, as a new process start would (statics reset).
    void restart();

    /// A unique temporary file path.
    static std::string tempPath(const std::string& stem);

  private:
    void open();
    void stepOnce();
    std::vector<float> m_frameSteps;
    size_t m_nextStep = 0;
    std::string m_prefsPath;
    const char* m_storeVfs = nullptr;
    bool m_ownsPrefs = false;
    std::unique_ptr<GameSession> m_session;
};

/// Puts the game's process-wide values back to their start-of-process state.
void resetProcessState();

} // namespace curbside::test
