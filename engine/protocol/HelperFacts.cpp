/*
 * Reads a document's facts by opening its PDF in this process and handing the helper only the
 * descriptor. ReadWithText follows the quick request with a second, slower one under the file time
 * limit.
 */
#include "engine/protocol/HelperFacts.h"

#include "engine/protocol/JobFiles.h"

namespace quillon {

CHelperFacts::CHelperFacts(const std::string& helperPath, const SEngineLimits& limits, int nTimeoutMs)
    : m_process(helperPath, limits.nMemoryLimitMb, limits.bSandbox), m_nTimeoutMs(nTimeoutMs),
      m_nTextTimeoutMs(limits.FileTimeoutMs())
{
}

SDocumentFacts AskFacts(CEngineProcess& process, const SFactsRequest& request, std::int64_t nTimeoutMs,
                        bool* pTimedOut)
{
    const CUniqueFd pdf = OpenForReading(request.strPath);
    // The array is built before the check. A file that does not open returns default facts without
    // asking the helper.
    const int fds[] = {pdf.Get()};
    if (!pdf.IsOpen()) {
        return {};
    }
    return AskHelper<SDocumentFacts>(process, request, fds, nTimeoutMs, pTimedOut).value_or(SDocumentFacts());
}

SDocumentFacts CHelperFacts::Read(const std::string& path)
{
    return AskFacts(m_process, SFactsRequest{path}, m_nTimeoutMs);
}

SDocumentFacts CHelperFacts::ReadWithText(const std::string& path)
{
    // The quick facts first, so that a document whose text takes too long still gets its summary.
    SDocumentFacts facts = Read(path);
    // The text count runs only for a document that opened with pages. Only the count is copied
    // over, so a slow count keeps the quick facts.
    if (facts.bOk && facts.nPages > 0) {
        const SDocumentFacts counted = AskFacts(m_process, SFactsRequest{path, true}, m_nTextTimeoutMs);
        facts.pagesWithoutText = counted.pagesWithoutText;
    }
    return facts;
}

} // namespace quillon
