// The document summary's facts, read in quillon-engine with a short time limit,
// so that a file on which the engine hangs never freezes the window.
#pragma once

#include "engine/protocol/EngineLimits.h"
#include "engine/protocol/EngineProcess.h"
#include "engine/protocol/EngineProtocol.h"
#include "engine/run/DocumentFacts.h"

#include <string>

namespace quillon {

// Opens the file and asks the helper of process for its facts, waiting up to nTimeoutMs; bOk false
// when the file does not open, or the helper fails, sends something else or takes longer (it is then ended).
// pTimedOut, when given, tells whether it took longer.
SDocumentFacts AskFacts(CEngineProcess& process, const SFactsRequest& request, std::int64_t nTimeoutMs,
                        bool* pTimedOut = nullptr);

class CHelperFacts {
public:
    static constexpr int kDefaultTimeoutMs = 5000;

    CHelperFacts(const std::string& helperPath, const SEngineLimits& limits,
                 int nTimeoutMs = kDefaultTimeoutMs);

    // The facts of the file; bOk false when it does not open, or when the helper
    // fails or takes longer than the limit (the helper is then replaced).
    SDocumentFacts Read(const std::string& path);
    // The facts as Read has them, with the pages without text counted when the helper
    // extracts the whole text within the file timeout.
    SDocumentFacts ReadWithText(const std::string& path);

private:
    CEngineProcess m_process;
    int m_nTimeoutMs;
    std::int64_t m_nTextTimeoutMs;
};

} // namespace quillon
