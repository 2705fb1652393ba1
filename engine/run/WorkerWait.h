// Waiting for a run's worker on a thread that has no events to serve (the
// console, tests): a plain blocking wait.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace quillon {

class CWorkerWait {
public:
    void Wait(const std::atomic<bool>& bEnded)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [&] { return bEnded.load(); });
    }

    void Wake()
    {
        // Taking the lock orders the wake after a waiter's test of the flag.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
        }
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
};

} // namespace quillon
