// Runs another program (pdftotext, quillon-cli) for a test and collects what it printed.
#pragma once

#include <string>
#include <vector>

namespace quillon::test {

struct SProcessResult {
    int nExitCode = -1; // -1 when it could not be started or ended by a signal
    std::string strOut;
    std::string strErr;
};

// Runs argv[0] (looked up in PATH) with the arguments, extra "NAME=value" entries
// added to the environment, and waits for it to end.
SProcessResult RunProcess(const std::vector<std::string>& argv,
                          const std::vector<std::string>& extraEnv = {});

} // namespace quillon::test
