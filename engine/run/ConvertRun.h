// A batch conversion run: the start, the worker that converts file after file,
// the stop between files, and the result opened at the end.
#pragma once

#include "engine/run/ConversionOptions.h"
#include "engine/run/ConvertHost.h"
#include "engine/run/FileConverter.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quillon {

struct SRunSummary {
    int nFiles = 0;
    int nConverted = 0;
    int nSkipped = 0;
    bool bEndedEarly = false; // stopped, or ended by a page range holding no page
};

class CConvertRun {
public:
    CConvertRun(IConvertHost& host, IFileConverter& converter);
    // Waits for a worker still finishing its file.
    ~CConvertRun();
    CConvertRun(const CConvertRun&) = delete;
    CConvertRun& operator=(const CConvertRun&) = delete;

    // Runs the files with a copy of the options and returns when the worker has
    // ended, keeping the front end live through the host meanwhile. A worker of an
    // earlier, stopped run is waited for first: two workers never run at once. One
    // start at most waits so; a start made meanwhile returns at once and does nothing,
    // and a start cancelled by OnStopConvert returns once the worker has ended, having
    // converted nothing. Front end's thread only.
    SRunSummary OnStartConvert(std::vector<std::string> runFiles, const ConversionOptions& options);

    // Asks the worker to stop before its next file and cancels a waiting start; front
    // end's thread only.
    void OnStopConvert();

    // True while a start waits for the worker of a stopped run; front end's thread only.
    bool IsStartWaiting() const { return m_pWaitingStartCancelled != nullptr; }

private:
    struct SWorker;

    void LockForRun();
    bool WaitForStoppedWorker();
    void ConvertThreadProc(SWorker& worker);
    bool ConvertOne(SWorker& worker, int index);
    void FinishRun(SWorker& worker);
    void OpenResult(const SWorker& worker);
    void WaitAndJoin(const std::shared_ptr<SWorker>& pWorker);

    IConvertHost& m_host;
    IFileConverter& m_converter;
    std::atomic<bool> m_bStop{false};
    std::shared_ptr<SWorker> m_pWorker;
    bool* m_pWaitingStartCancelled = nullptr; // the waiting start's flag, set by OnStopConvert
};

} // namespace quillon
