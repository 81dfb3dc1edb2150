// BackgroundWork: one job on a thread of its own, for work that can run while the player
// looks at a splash or loading screen (making content before it is asked for). The job is
// handed a flag to poll; destroying the BackgroundWork raises it and waits for the job.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class BackgroundWork {
  public:
    using Job = std::function<void(const std::atomic<bool>& stop)>;
    explicit BackgroundWork(Job job) : m_thread([this, job = std::move(job)] { job(m_stop); }) {}
    ~BackgroundWork() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

  private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread; ///< last: starts once the flag exists
};

/// Makes every item of a content library once, in the background: the libraries of textures
/// and sounds share it. start() runs at most once per preparer; stop() waits for the item in
/// hand and drops the rest.
class BackgroundPreparer {
  public:
    /// Starts making each of NAMES() with MAKE(name) on a worker (the first call only).
    void start(std::function<std::vector<std::string>()> names,
               std::function<void(const std::string&)> make) {
        std::lock_guard lock(m_mutex);
        if (m_started) return;
        m_started = true;
        m_work = std::make_unique<BackgroundWork>(
            [names = std::move(names), make = std::move(make)](const std::atomic<bool>& stop) {
                for (const std::string& name : names()) {
                    if (stop) return;
                    make(name);
                }
            });
    }
    void stop() {
        std::unique_ptr<BackgroundWork> work;
        {
            std::lock_guard lock(m_mutex);
            work = std::move(m_work);
        }
        work.reset(); // waits for the item in hand
    }

  private:
    std::mutex m_mutex;
    std::unique_ptr<BackgroundWork> m_work;
    bool m_started = false;
};

} // namespace eng
