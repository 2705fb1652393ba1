#include "cli/InterruptWatch.h"

#include <csignal>
#include <thread>
#include <unistd.h>

namespace quillon {
namespace {

constexpr int kExitInterrupted = 130;

sigset_t WatchedSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

} // namespace

CInterruptWatch::CInterruptWatch()
{
    const sigset_t signals = WatchedSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([pState = m_pState, signals] {
        int signal = 0;
        while (sigwait(&signals, &signal) != 0) {
        }
        // The lock is kept: nothing may change the clean-up while the process ends.
        pState->mutex.lock();
        if (pState->cleanUp) {
            pState->cleanUp();
        }
        _exit(kExitInterrupted);
    }).detach();
}

CInterruptWatch::~CInterruptWatch()
{
    SetCleanUp({});
}

void CInterruptWatch::SetCleanUp(std::function<void()> cleanUp)
{
    const std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->cleanUp = std::move(cleanUp);
}

} // namespace quillon
