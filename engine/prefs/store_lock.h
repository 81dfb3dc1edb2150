// StoreLock: one running game per saved game. The game holds an advisory lock (flock) on
// "<store>.lock" for its whole run; a second game on the same store finds it taken and stops,
// while short tools (the prefs command) do not take it and keep working beside the game.
// The lock ends with the process, so a killed game never leaves a stale lock behind.
#pragma once

#include <string>

namespace eng {

class StoreLock {
  public:
    /// Takes the lock of the store at STOREPATH. Throws StoreError "already running" when
    /// another process holds it; where no lock file can be made (a read-only folder, where
    /// nothing can be saved anyway) it holds nothing.
    explicit StoreLock(const std::string& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    /// The lock is held (false where no lock file could be made).
    bool held() const { return m_fd >= 0; }
    static std::string lockPath(const std::string& storePath) { return storePath + ".lock"; }

  private:
    int m_fd = -1;
};

} // namespace eng
