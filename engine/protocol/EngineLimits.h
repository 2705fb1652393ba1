// The limits under which quillon-engine works on a document.
#pragma once

#include <string>

namespace quillon {

struct SEngineLimits {
    int nFileTimeoutSeconds = 30; // a file that finishes no page for this long is given up
    int nMemoryLimitMb = 2048;    // the helper's address space
};

// Reads the "Engine" section of the settings file ("File Timeout", "Memory Limit");
// missing or non-positive values keep the defaults. The program never writes them.
SEngineLimits LoadEngineLimits(const std::string& settingsPath);

} // namespace quillon
