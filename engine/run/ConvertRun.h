// A batch conversion run: the start, the worker that reports file after file in
// list order while the lanes convert ahead of it, the stop between files, and the
// result opened at the end.
#pragma once

#include "engine/run/ConversionOptions.h"
#include "engine/run/ConvertHost.h"
#include "engine/run/ConverterLanes.h"
#include "engine/run/FileConverter.h"
#include "engine/run/LaneScheduler.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillon {

struct SRunSummary {
    int nFiles = 0;
    int nConverted = 0;
    int nUpToDate = 0;
    int nSkipped = 0; // not converted for a problem: neither the up to date nor those the run did not reach
    double dSeconds = 0;      // from the start to the end of the run
    bool bEndedEarly = false; // stopped, or ended by a page range holding no page
    bool bFileFailed = false; // a file ended in an outcome that fails the run (SOutcomeRow::bFailsRun)
};

class CConvertRun {
public:
    // Converts with up to the options' number of lanes at once.
    CConvertRun(IConvertHost& host, CConverterLanes& lanes);
    // Converts one file at a time with the converter.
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
    // converted nothing. sourceNames holds each file's path below the argument it came from,
    // which its output's record keeps; empty, each file goes by its own name. outputPaths holds each
    // file's output as planned over a longer list (the run's shard); empty, the run plans them over its
    // files (MakeRunOutputPaths). Front end's thread only.
    SRunSummary OnStartConvert(std::vector<std::string> runFiles, const ConversionOptions& options,
                               std::vector<std::string> sourceNames = {},
                               std::vector<std::string> outputPaths = {});

    // Asks the worker to stop before its next file, discards the files converted ahead
    // and cancels a waiting start; front end's thread only.
    void OnStopConvert();

    // Ends the run at once from any thread, for a process about to end: every lane's file ends
    // and no lane starts anything more. The worker replaces no output from now on; it reports
    // the files it did not finish as stopped, and no part file is left behind.
    void AbortRun();
    // After AbortRun, waits up to limit for the worker to have reported every file; false when
    // it has not. Any thread but the worker's, and not one the worker waits for.
    bool WaitForAbortedRun(std::chrono::milliseconds limit);

    // True while a start waits for the worker of a stopped run; front end's thread only.
    bool IsStartWaiting() const { return m_pWaitingStartCancelled != nullptr; }

private:
    struct SWorker;

    void LockForRun();
    bool WaitForStoppedWorker();
    void ConvertThreadProc(SWorker& worker);
    bool ReportOne(SWorker& worker, int index, SConvertedFile file);
    void ReportStopped(SWorker& worker, int index);
    void FinishRun(SWorker& worker);
    void OpenResult(const SWorker& worker);
    void WaitAndJoin(const std::shared_ptr<SWorker>& pWorker);
    void SetWorker(std::shared_ptr<SWorker> pWorker);

    IConvertHost& m_host;
    std::unique_ptr<CConverterLanes> m_pOnlyLane;
    CConverterLanes& m_lanes;
    std::mutex m_workerMutex; // guards m_pWorker's changes against AbortRun on another thread
    std::shared_ptr<SWorker> m_pWorker;
    bool* m_pWaitingStartCancelled = nullptr; // the waiting start's flag, set by OnStopConvert
};

} // namespace quillon
