#include "engine/protocol/HelperFacts.h"

namespace quillon {

CHelperFacts::CHelperFacts(const std::string& helperPath, const SEngineLimits& limits, int nTimeoutMs)
    : m_process(helperPath, limits.nMemoryLimitMb), m_nTimeoutMs(nTimeoutMs)
{
}

SDocumentFacts AskFacts(CEngineProcess& process, const std::string& path, int nTimeoutMs)
{
    if (!process.Send(SFactsRequest{path})) {
        return {};
    }
    const CEngineProcess::SReceived received = process.Receive(nTimeoutMs);
    if (received.reply) {
        if (const auto* pFacts = std::get_if<SDocumentFacts>(&*received.reply)) {
            return *pFacts;
        }
        process.End();
    }
    return {};
}

SDocumentFacts CHelperFacts::Read(const std::string& path)
{
    return AskFacts(m_process, path, m_nTimeoutMs);
}

} // namespace quillon
