// Runs another program (pdftotext, quillon-cli) for a test and collects what it printed.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillon::test {

struct SProcessResult {
    int nExitCode = -1; // -1 when it could not be started or ended by a signal
    std::string strOut;
    std::string strErr;
};

// Runs argv[0] (looked up in PATH) with the arguments, extra "NAME=value" entries
// added to the environment, and waits for it to end. whileRunning, when given, is
// called on a thread of its own with the process id as soon as the process runs.
SProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                          const std::function<void(pid_t)>& whileRunning = {});

// The process ids whose parent is parent.
std::vector<pid_t> ChildProcesses(pid_t parent);

} // namespace quillon::test
