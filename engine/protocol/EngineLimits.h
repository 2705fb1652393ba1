// The limits under which quillon-engine works on a document.
#pragma once

#include "platform/IniFile.h"

#include <cstdint>
#include <string>

namespace quillon {

// The address space a helper needs to start its threads and convert a page: measured, it
// converts text from 114 MB up and reads a scanned letter-size page from about 150 MB up.
inline constexpr int kMinMemoryLimitMb = 160;
inline constexpr int kMaxMemoryLimitMb = 4 * 1024 * 1024;
inline constexpr int kMinFileTimeoutSeconds = 1;
inline constexpr int kMaxFileTimeoutSeconds = 24 * 60 * 60;

struct SEngineLimits {
    int nFileTimeoutSeconds = 30; // a file that finishes no page for this long is given up
    int nMemoryLimitMb = 2048;    // the helper's address space
    bool bSandbox = true;         // the helper confines itself (off only for measuring)

    std::int64_t FileTimeoutMs() const { return std::int64_t{nFileTimeoutSeconds} * 1000; }
};

// Reads the "Engine" section of the settings file ("File Timeout", "Memory Limit"); missing,
// empty and zero values keep the defaults. A value out of its range keeps the default too, and
// pProblem, when given, gets a text naming the key and its range. The program never writes them.
SEngineLimits LoadEngineLimits(const CIniFile& settings, std::string* pProblem = nullptr);

} // namespace quillon
