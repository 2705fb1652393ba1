#include "engine/protocol/HelperConverter.h"

#include "engine/protocol/HelperFacts.h"
#include "engine/protocol/JobFiles.h"
#include "engine/run/PartFiles.h"
#include "platform/FileSystem.h"

#include <utility>

namespace quillon {

struct CHelperConverter::SOutputWatch {
    std::string strPath;
    SFileStamp before;
};

CHelperConverter::CHelperConverter(const std::string& helperPath, const SEngineLimits& limits)
    : m_process(helperPath, limits.nMemoryLimitMb, limits.bSandbox), m_limits(limits)
{
}

CHelperConverter::~CHelperConverter() = default;

SFileOutcome CHelperConverter::ConvertFile(const SConvertJob& job, const ConversionOptions& options,
                                           const PageProgress& onPages)
{
    const bool bStalled = job.strPdfPath == std::exchange(m_strStalledCount, {});
    if (bStalled) {
        return GiveUp(CEngineProcess::EEnd::NoProgress);
    }
    const CJobFiles files(job);
    if (files.OpenError() != 0) {
        return CannotReadOutcome(files.OpenError());
    }
    // A part file is the run's to remove: it holds the file's lock until the name is gone.
    WatchOutput(job.WritesInPlace() ? job.strWritePath : std::string(), files.OutputBefore());
    const SJobDescriptors fds = files.Descriptors();
    if (!m_process.Send(SConvertRequest{job, options, fds.nWrite >= 0}, fds.ToSend())) {
        return GiveUp(CEngineProcess::EEnd::Failed);
    }
    for (;;) {
        // Every reply is progress: the time limit starts anew with each.
        CEngineProcess::SReceived received = m_process.Receive(m_limits.FileTimeoutMs());
        if (!received.reply) {
            return GiveUp(received.eEnd);
        }
        if (const auto* pOutcome = std::get_if<SFileOutcome>(&*received.reply)) {
            // The helper cannot remove what it leaves behind: a failed file's output is ours to clean up.
            if (pOutcome->eResult == EFileResult::Converted) {
                WatchOutput({}, {});
            }
            EmptyBegunOutput();
            return *pOutcome;
        }
        const auto* pPage = std::get_if<SPageDone>(&*received.reply);
        if (pPage == nullptr) {
            m_process.End();
            return GiveUp(CEngineProcess::EEnd::Failed);
        }
        if (onPages) {
            onPages(pPage->nPage, pPage->nPages);
        }
    }
}

int CHelperConverter::CountPages(const std::string& pdfPath)
{
    bool bTimedOut = false;
    const SDocumentFacts facts =
        AskFacts(m_process, SFactsRequest{pdfPath}, m_limits.FileTimeoutMs(), &bTimedOut);
    m_strStalledCount = bTimedOut ? pdfPath : std::string();
    return facts.bOk ? facts.nPages : 0;
}

void CHelperConverter::Abort()
{
    m_process.Kill();
    EmptyBegunOutput();
}

void CHelperConverter::Close()
{
    m_process.Close();
    EmptyBegunOutput();
}

SFileOutcome CHelperConverter::GiveUp(CEngineProcess::EEnd eEnd)
{
    EmptyBegunOutput();
    switch (eEnd) {
    case CEngineProcess::EEnd::NoProgress:
        return {EFileResult::NoProgress, 0, m_limits.nFileTimeoutSeconds};
    case CEngineProcess::EEnd::OutOfMemory:
        return {EFileResult::OutOfMemory, 0, m_limits.nMemoryLimitMb};
    case CEngineProcess::EEnd::None:
    case CEngineProcess::EEnd::Failed:
        break;
    }
    return {EFileResult::EngineFailed};
}

// Notes what stood at the output path before the helper works on it; empty once it is done.
void CHelperConverter::WatchOutput(const std::string& path, const SFileStamp& before)
{
    auto pWatch = path.empty() ? nullptr : std::make_unique<SOutputWatch>(SOutputWatch{path, before});
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_pWatch = std::move(pWatch);
}

// Done at once, also on Abort: a program ended by a signal does not wait for its run to do it.
void CHelperConverter::EmptyBegunOutput()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pWatch) {
        EmptyUnfinishedOutput(m_pWatch->strPath, m_pWatch->before);
    }
    m_pWatch.reset();
}

} // namespace quillon
