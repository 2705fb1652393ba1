/*
 * Reads the engine limits from the settings file's Engine section. A table ties each integer key
 * to its range, unit and SEngineLimits member through a pointer-to-member, so one loop checks and
 * stores both, while Sandbox is read as text. Only the first problem is reported, since each
 * message is written only while pProblem is still empty.
 */
#include "engine/protocol/EngineLimits.h"

#include "platform/IniFile.h"

namespace quillon {
namespace {

struct SLimitKey {
    const char* szKey;
    int nMin;
    int nMax;
    const char* szUnit;
    int SEngineLimits::*pValue;
};

constexpr SLimitKey kLimitKeys[] = {
    {"File Timeout", kMinFileTimeoutSeconds, kMaxFileTimeoutSeconds, "seconds",
     &SEngineLimits::nFileTimeoutSeconds},
    {"Memory Limit", kMinMemoryLimitMb, kMaxMemoryLimitMb, "MB", &SEngineLimits::nMemoryLimitMb},
};

} // namespace

SEngineLimits LoadEngineLimits(const CIniFile& settings, std::string* pProblem)
{
    SEngineLimits limits;
    for (const SLimitKey& key : kLimitKeys) {
        const int nValue = settings.GetInt("Engine", key.szKey, 0);
        // GetInt gives 0 for a missing key, below every minimum, so it keeps the default silently;
        // Memory Limit 100 keeps 2048 and reports the 160 to 4194304 range.
        if (nValue >= key.nMin && nValue <= key.nMax) {
            limits.*key.pValue = nValue;
        } else if (nValue != 0 && pProblem != nullptr && pProblem->empty()) {
            *pProblem = std::string("[Engine] ") + key.szKey + " must be a number from " +
                        std::to_string(key.nMin) + " to " + std::to_string(key.nMax) + " (" + key.szUnit +
                        ")";
        }
    }
    // A strange value must not turn the confinement off: GetInt would read "off" as 0.
    const std::string sandbox = settings.GetText("Engine", "Sandbox", "1");
    if (sandbox == "0") {
        limits.bSandbox = false;
    } else if (sandbox != "1" && !sandbox.empty() && pProblem != nullptr && pProblem->empty()) {
        *pProblem = "[Engine] Sandbox must be 1 (on) or 0 (off)";
    }
    return limits;
}

} // namespace quillon
