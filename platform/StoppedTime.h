// The time the process spends stopped by the terminal (Ctrl+Z), so that a time limit can
// leave it out: while the process group is stopped no helper works, and no file is to blame.
#pragma once

#include <chrono>

namespace quillon {

// From now on Ctrl+Z (SIGTSTP) still stops the process as usual, and the time until it
// continues is counted. Call once, early; the handler is process-wide.
void CountStoppedTime();

// The time spent stopped since CountStoppedTime; any thread.
std::chrono::nanoseconds StoppedTime();

// A clock that does not advance while the process is stopped by Ctrl+Z.
struct SRunningClock {
    using duration = std::chrono::steady_clock::duration;
    using time_point = std::chrono::steady_clock::time_point;

    static time_point now() { return std::chrono::steady_clock::now() - StoppedTime(); }
};

} // namespace quillon
