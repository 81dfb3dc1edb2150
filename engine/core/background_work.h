// BackgroundQueue: makes queued lists of content items on one worker thread, for work that
// can run while the player looks at a splash or loading screen (making content before it is
// asked for). The libraries of textures and sounds share it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class BackgroundQueue {
  public:
    using Names = std::function<std::vector<std::string>()>;
    using Make = std::function<void(const std::string&)>;
    /// Each queued name is made with MAKE(name), on the worker.
    explicit BackgroundQueue(Make make) : m_make(std::move(make)) {}
    ~BackgroundQueue() { stop(); }
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    /// Queues the list NAMES() (asked for on the worker); a list wanted FIRST (the running
    /// scene's) is made before the rest of the list in hand. Starts the worker again after
    /// stop().
    void queue(Names names, bool first = false) {
        std::lock_guard lock(m_mutex);
        if (first)
            m_firstJobs.push_back(std::move(names));
        else
            m_jobs.push_back(std::move(names));
        m_stop = false;
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
        m_wake.notify_all();
    }
    /// Returns once every queued list is made (or the worker stopped).
    void waitUntilIdle() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [&] {
            return m_stop || !m_thread.joinable() || (m_jobs.empty() && m_firstJobs.empty() && !m_busy);
        });
    }
    /// Waits for the item in hand and drops the rest.
    void stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_jobs.clear();
            m_firstJobs.clear();
            m_wake.notify_all();
            m_idle.notify_all();
        }
        if (m_thread.joinable()) m_thread.join();
    }

  private:
    void run() {
        for (;;) {
            Names job;
            {
                std::unique_lock lock(m_mutex);
                m_busy = false;
                m_idle.notify_all();
                m_wake.wait(lock, [&] { return m_stop || !m_jobs.empty() || !m_firstJobs.empty(); });
                if (m_stop) return;
                std::deque<Names>& from = m_firstJobs.empty() ? m_jobs : m_firstJobs;
                job = std::move(from.front());
                from.pop_front();
                m_busy = true;
            }
            for (const std::string& name : job()) {
                if (!makeFirstOnes()) break;
                m_make(name);
            }
        }
    }
    /// Makes the lists wanted first that came meanwhile; false once stopping.
    bool makeFirstOnes() {
        for (;;) {
            Names job;
            {
                std::lock_guard lock(m_mutex);
                if (m_stop) return false;
                if (m_firstJobs.empty()) return true;
                job = std::move(m_firstJobs.front());
                m_firstJobs.pop_front();
            }
            for (const std::string& name : job())
                m_make(name);
        }
    }

    Make m_make;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<Names> m_jobs, m_firstJobs;
    bool m_stop = false;
    bool m_busy = false;  ///< a list is in hand
    std::thread m_thread; ///< last: started only once the rest exists
};

} // namespace eng
