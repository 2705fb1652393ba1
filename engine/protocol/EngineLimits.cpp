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
        if (nValue >= key.nMin && nValue <= key.nMax) {
            limits.*key.pValue = nValue;
        } else if (nValue != 0 && pProblem != nullptr && pProblem->empty()) {
            *pProblem = std::string("[Engine] ") + key.szKey + " must be a number from " +
                        std::to_string(key.nMin) + " to " + std::to_string(key.nMax) + " (" + key.szUnit +
                        ")";
        }
    }
    return limits;
}

} // namespace quillon
