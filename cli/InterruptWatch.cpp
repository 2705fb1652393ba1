#include "cli/InterruptWatch.h"

#include "platform/StoppedTime.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace quillon {
namespace {

// A write to a closed pipe raises SIGPIPE on the writing thread, where it stays blocked:
// the write fails with EPIPE instead, and EndForClosedOutput hands it to the watch.
sigset_t WatchedSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaddset(&signals, signal);
    }
    return signals;
}

// Whether the watch's stop is through, for EndForClosedOutput.
std::mutex g_stoppedMutex;
std::condition_variable g_stoppedChanged;
bool g_bStopped = false;

void NoteStopped()
{
    const std::lock_guard<std::mutex> lock(g_stoppedMutex);
    g_bStopped = true;
    g_stoppedChanged.notify_all();
}

} // namespace

CInterruptWatch::CInterruptWatch()
{
    CountStoppedTime();
    const sigset_t signals = WatchedSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([pState = m_pState, signals] {
        int signal = 0;
        while (sigwait(&signals, &signal) != 0) {
        }
        // The lock is kept: nothing may change the clean-up while the process ends.
        pState->mutex.lock();
        if (pState->stop) {
            pState->stop();
        }
        NoteStopped();
        if (pState->finish) {
            pState->finish();
        }
        _exit(128 + signal);
    }).detach();
}

CInterruptWatch::~CInterruptWatch()
{
    SetCleanUp({}, {});
}

void CInterruptWatch::SetCleanUp(std::function<void()> stop, std::function<void()> finish)
{
    const std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->stop = std::move(stop);
    m_pState->finish = std::move(finish);
}

void EndForClosedOutput()
{
    // Sent to the process, not the thread, so that the watching thread receives it.
    kill(getpid(), SIGPIPE);
    // Bounded: without a watch nothing would ever stop.
    std::unique_lock<std::mutex> lock(g_stoppedMutex);
    g_stoppedChanged.wait_for(lock, std::chrono::seconds(1), [] { return g_bStopped; });
}

} // namespace quillon
