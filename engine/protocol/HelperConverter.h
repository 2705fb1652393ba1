// Converting run files in quillon-engine, under the limits of SEngineLimits.
#pragma once

#include "engine/protocol/EngineLimits.h"
#include "engine/protocol/EngineProcess.h"
#include "engine/run/FileConverter.h"

#include <memory>
#include <mutex>
#include <string>

namespace quillon {

class CHelperConverter : public IFileConverter {
public:
    CHelperConverter(const std::string& helperPath, const SEngineLimits& limits);
    ~CHelperConverter() override;

    // A file on which the helper hangs, runs out of memory or crashes ends with
    // NoProgress, OutOfMemory or EngineFailed, an output it began in place removed (a part
    // file is left to the run, which holds it); the next file gets a new helper. Worker thread.
    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions& options,
                             const PageProgress& onPages) override;

    // The page count from the helper's facts of the document, within the file time limit.
    int CountPages(const std::string& pdfPath) override;

    // Starts the helper ahead of the first file, so its start-up overlaps the caller's work.
    void Prepare() override { m_process.Prepare(); }

    // Ends the helper at once and removes an output it had begun in place; any thread.
    void Abort() override;

    // The running helper's process id, 0 when none runs.
    pid_t HelperProcessId() const { return m_process.ProcessId(); }

private:
    struct SOutputWatch;

    SFileOutcome GiveUp(CEngineProcess::EEnd eEnd);
    void WatchOutput(const std::string& path);
    void RemoveUnfinishedOutput();

    CEngineProcess m_process;
    SEngineLimits m_limits;
    std::mutex m_mutex; // guards m_pWatch against Abort
    std::unique_ptr<SOutputWatch> m_pWatch;
};

} // namespace quillon
