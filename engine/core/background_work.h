// BackgroundWork: one job on a thread of its own, for work that can run while the player
// looks at a splash or loading screen (making content before it is asked for). The job is
// handed a flag to poll; destroying the BackgroundWork raises it and waits for the job.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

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

} // namespace eng
