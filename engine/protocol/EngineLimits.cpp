#include "engine/protocol/EngineLimits.h"

#include "platform/Profile.h"

namespace quillon {

SEngineLimits LoadEngineLimits(const std::string& settingsPath)
{
    SEngineLimits limits;
    const int nTimeout =
        GetPrivateProfileInt("Engine", "File Timeout", limits.nFileTimeoutSeconds, settingsPath);
    const int nMemory = GetPrivateProfileInt("Engine", "Memory Limit", limits.nMemoryLimitMb, settingsPath);
    if (nTimeout > 0) {
        limits.nFileTimeoutSeconds = nTimeout;
    }
    if (nMemory > 0) {
        limits.nMemoryLimitMb = nMemory;
    }
    return limits;
}

} // namespace quillon
