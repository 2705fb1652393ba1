#include "platform/StoppedTime.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>

namespace quillon {
namespace {

// The stops that ended, and the start of the one under way (0 for none): the threads continue
// together, and one that looks before the handler has counted the stop still sees it.
std::atomic<std::int64_t> g_nStoppedNs{0};
std::atomic<std::int64_t> g_nStopStartNs{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "the signal handler writes them");

std::int64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void OnTerminalStop(int);

void InstallStopHandler()
{
    struct sigaction action {};
    action.sa_handler = &OnTerminalStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &action, nullptr);
}

// Stops the process as the default action would (not at all in an orphaned process group),
// then counts the time until it continues.
void OnTerminalStop(int)
{
    const int savedErrno = errno;
    const std::int64_t start = MonotonicNs();
    g_nStopStartNs = start;
    std::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr); // the process stops here
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    InstallStopHandler();
    g_nStoppedNs += MonotonicNs() - start;
    g_nStopStartNs = 0;
    errno = savedErrno;
}

} // namespace

void CountStoppedTime()
{
    InstallStopHandler();
}

std::chrono::nanoseconds StoppedTime()
{
    // The start first: read the other way, a stop counted meanwhile would be missed.
    const std::int64_t start = g_nStopStartNs;
    const std::int64_t ended = g_nStoppedNs;
    return std::chrono::nanoseconds(ended + (start != 0 ? MonotonicNs() - start : 0));
}

} // namespace quillon
