// Converting run files in quillon-engine, under the limits of SEngineLimits.
#pragma once

#include "engine/protocol/EngineLimits.h"
#include "engine/protocol/EngineProcess.h"
#include "engine/run/FileConverter.h"
#include "platform/FileSystem.h"

#include <memory>
#include <mutex>
#include <string>

namespace quillon {

class CHelperConverter : public IFileConverter {
public:
    CHelperConverter(const std::string& helperPath, const SEngineLimits& limits);
    ~CHelperConverter() override;

    // Opens the job's files here and hands the helper their descriptors; a PDF that does not open
    // ends CannotRead at once. A file on which the helper hangs, runs out of memory or crashes ends with
    // NoProgress, OutOfMemory or EngineFailed, an output it began in place left empty (a part
    // file is left to the run, which holds it); the next file gets a new helper. Worker thread.
    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions& options,
                             const PageProgress& onPages) override;

    // The page count from the helper's facts of the document, within the file time limit. A
    // document that did not even open within it makes no progress: ConvertFile gives it up at
    // once as NoProgress when asked for it next, so a hanging file costs one time limit.
    int CountPages(const std::string& pdfPath) override;

    // Ends the helper at once and empties an output it had begun in place; any thread.
    void Abort() override;
    // As Abort, and no helper starts afterwards; any thread.
    void Close() override;

    // The running helper's process id, 0 when none runs.
    pid_t HelperProcessId() const { return m_process.ProcessId(); }

private:
    struct SOutputWatch;

    SFileOutcome GiveUp(CEngineProcess::EEnd eEnd);
    void WatchOutput(const std::string& path, const SFileStamp& before);
    void EmptyBegunOutput();

    CEngineProcess m_process;
    SEngineLimits m_limits;
    std::mutex m_mutex; // guards m_pWatch against Abort
    std::unique_ptr<SOutputWatch> m_pWatch;
    std::string m_strStalledCount; // the document whose page count ran out of time, if the last asked
};

} // namespace quillon
