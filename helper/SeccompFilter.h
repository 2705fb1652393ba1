// seccomp: the system calls the helper may make. A call outside the list fails with ENOSYS and
// is counted; a few that have no business in a PDF engine end the helper at once.
#pragma once

#include <string>
#include <vector>

namespace quillon {

// What a sanitizer's runtime needs beyond the helper's own calls.
struct SSyscallRelaxation {
    // LeakSanitizer stops the threads with ptrace from a tracer process that shares the memory,
    // which it lets trace it (prctl) and waits for (wait4); the tracer watches its parent (getppid).
    bool bTrace = false;
};

// Installs the filter on every thread of the process; false when the kernel or libseccomp
// refuses it (the helper then runs without).
bool InstallSyscallFilter(const SSyscallRelaxation& relax = {});

// A text for each system call refused since the last call, with how often; resets the counts.
std::vector<std::string> TakeRefusedCalls();

} // namespace quillon
