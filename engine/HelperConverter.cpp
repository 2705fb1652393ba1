/*
 * Runs each conversion in a helper process. It sends the request, then reads replies until an
 * outcome arrives, giving up when a reply is late, the helper fails, or it sends an unexpected
 * reply. While the helper writes the output, its path is kept under a mutex so that GiveUp or
 * Abort can delete the half-written file.
 */
#include "engine/HelperConverter.h"

#include "platform/FileSystem.h"

namespace quillon {

CHelperConverter::CHelperConverter(const std::string& helperPath, const SEngineLimits& limits)
    : m_process(helperPath, limits.nMemoryLimitMb), m_limits(limits)
{
}

SFileOutcome CHelperConverter::ConvertFile(const std::string& pdfPath, const std::string& outputPath,
                                           const ConversionOptions& options)
{
    if (!m_process.Send(SConvertRequest{pdfPath, outputPath, options})) {
        return {EFileResult::EngineFailed};
    }
    for (;;) {
        // Every reply is progress: the time limit starts anew with each.
        CEngineProcess::SReceived received = m_process.Receive(m_limits.nFileTimeoutSeconds * 1000);
        if (!received.reply) {
            return GiveUp(received.eEnd);
        }
        if (std::holds_alternative<SOutputStarted>(*received.reply)) {
            NoteUnfinishedOutput(outputPath);
        } else if (const auto* pOutcome = std::get_if<SFileOutcome>(&*received.reply)) {
            // Cleared before returning, so that a later Abort or GiveUp leaves a completed output
            // in place.
            NoteUnfinishedOutput({});
            return *pOutcome;
        } else if (!std::holds_alternative<SPageDone>(*received.reply)) {
            m_process.End();
            return GiveUp(CEngineProcess::EEnd::Failed);
        }
    }
}

void CHelperConverter::Abort()
{
    // The helper is killed before the file is removed, so it cannot write to it afterwards.
    m_process.Kill();
    RemoveUnfinishedOutput();
}

SFileOutcome CHelperConverter::GiveUp(CEngineProcess::EEnd eEnd)
{
    RemoveUnfinishedOutput();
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

// The output the helper is writing now; empty once it is complete.
void CHelperConverter::NoteUnfinishedOutput(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_strUnfinishedOutput = path;
}

void CHelperConverter::RemoveUnfinishedOutput()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_strUnfinishedOutput.empty()) {
        DeleteFile(m_strUnfinishedOutput);
        m_strUnfinishedOutput.clear();
    }
}

} // namespace quillon
