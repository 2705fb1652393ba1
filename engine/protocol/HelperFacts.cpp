#include "engine/protocol/HelperFacts.h"

namespace quillon {

CHelperFacts::CHelperFacts(const std::string& helperPath, const SEngineLimits& limits, int nTimeoutMs)
    : m_process(helperPath, limits.nMemoryLimitMb), m_nTimeoutMs(nTimeoutMs)
{
}

SDocumentFacts CHelperFacts::Read(const std::string& path)
{
    if (!m_process.Send(SFactsRequest{path})) {
        return {};
    }
    const CEngineProcess::SReceived received = m_process.Receive(m_nTimeoutMs);
    if (received.reply) {
        if (const auto* pFacts = std::get_if<SDocumentFacts>(&*received.reply)) {
            return *pFacts;
        }
        m_process.End();
    }
    return {};
}

} // namespace quillon
