// Ctrl+C, a hang-up, a termination request or a closed output while quillon-cli runs: the
// work in progress is given up cleanly (the engine helpers ended, no unfinished output left)
// before the program ends with 128 + the signal's number, as the shell tells a program ended
// by it: 130 for Ctrl+C, 129 a hang-up, 143 SIGTERM, 141 a closed standard output or report.
// Ctrl+Z stops the program as usual; the time it stays stopped does not count against the
// engine's time limit.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace quillon {

class CInterruptWatch {
public:
    // Must be created before any other thread or helper process, which inherit
    // its blocked signals; the helper then leaves them to this watch.
    CInterruptWatch();
    ~CInterruptWatch();
    CInterruptWatch(const CInterruptWatch&) = delete;
    CInterruptWatch& operator=(const CInterruptWatch&) = delete;

    // What to do before ending: stop, which must return soon, then finish; cleared again with
    // empty functions.
    void SetCleanUp(std::function<void()> stop, std::function<void()> finish);

private:
    struct SState {
        std::mutex mutex;
        std::function<void()> stop;
        std::function<void()> finish;
    };

    // Shared with the watching thread, which may outlive this object.
    std::shared_ptr<SState> m_pState = std::make_shared<SState>();
};

// Ends the program as a closed output does, through the watch's clean-up, for a write to
// standard output or the report that failed with EPIPE; returns once the clean-up's stop is
// through, so the caller goes on in a run that has stopped. Any thread.
void EndForClosedOutput();

} // namespace quillon
