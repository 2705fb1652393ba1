#include "engine/run/ConvertRun.h"

#include "engine/run/Messages.h"
#include "engine/run/OutputRecord.h"
#include "engine/run/PartFiles.h"
#include "engine/run/RunRules.h"
#include "platform/FilePathInfo.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <system_error>

namespace quillon {
namespace {

// The account of a file whose turn has come, with the message about it.
SFileReport ReportOf(const SConvertedFile& file, const ConversionOptions& options)
{
    const SFileOutcome& outcome = file.outcome;
    EReportOutcome eOutcome = ReportOutcomeOf(outcome.eResult);
    // Under All Pages only a document without pages gets here; no page range would help.
    if (eOutcome == EReportOutcome::PageRange && ConvertsAllPages(options)) {
        eOutcome = EReportOutcome::NoPages;
    }
    SFileReport report{file.job.strPdfPath,   {}, eOutcome, {}, 0, file.dSeconds, outcome.nLimit,
                       outcome.arrDiagnostics};
    const SOutcomeRow& row = OutcomeRow(eOutcome);
    if (row.eTally == ETally::Converted || row.eTally == ETally::UpToDate) {
        report.strOutput = file.job.strOutputPath;
    }
    if (row.eTally == ETally::Converted) {
        const SPageSpan span = ComputePageSpan(options, outcome.nPageCount);
        report.nPages = span.nLast - span.nFirst + 1;
        report.nPagesWithoutText = outcome.nPagesWithoutText;
        report.nDroppedCharacters = outcome.nDroppedCharacters;
    }
    if (row.pMessage != nullptr) {
        const SOutcomeFacts facts{.strPdfPath = file.job.strPdfPath,
                                  .strOutputPath = file.job.strOutputPath,
                                  .nPageCount = outcome.nPageCount,
                                  .nLimit = outcome.nLimit,
                                  .nSystemError = outcome.nSystemError};
        report.strMessage = row.pMessage(facts, row.pWords(facts));
    }
    return report;
}

// Adds a reported file to the run's counts.
void AddToSummary(SRunSummary& summary, EReportOutcome eOutcome)
{
    CountOutcome(eOutcome, summary);
    summary.bFileFailed = summary.bFileFailed || OutcomeRow(eOutcome).bFailsRun;
}

} // namespace

// Everything one run's worker owns; the options copy is written before the thread
// starts and only read afterwards. The scheduler holds the run list.
struct CConvertRun::SWorker {
    ConversionOptions options;
    std::unique_ptr<CLaneScheduler> pScheduler;
    std::thread thread;
    std::atomic<bool> bAborted{false};
    std::atomic<bool> bEnded{false};
    std::mutex endMutex; // with ended, tells WaitForAbortedRun of bEnded
    std::condition_variable ended;
    SRunSummary summary;
};

CConvertRun::CConvertRun(IConvertHost& host, CConverterLanes& lanes) : m_host(host), m_lanes(lanes) {}

CConvertRun::CConvertRun(IConvertHost& host, IFileConverter& converter)
    : m_host(host), m_pOnlyLane(std::make_unique<CConverterLanes>(converter)), m_lanes(*m_pOnlyLane)
{
}

CConvertRun::~CConvertRun()
{
    if (m_pWorker) {
        m_pWorker->pScheduler->DiscardAhead();
        WaitAndJoin(m_pWorker);
    }
}

SRunSummary CConvertRun::OnStartConvert(std::vector<std::string> runFiles, const ConversionOptions& options,
                                        std::vector<std::string> sourceNames,
                                        std::vector<std::string> outputPaths)
{
    if (IsStartWaiting()) {
        return {};
    }
    LockForRun();
    if (m_pWorker && !WaitForStoppedWorker()) {
        return {.nFiles = static_cast<int>(runFiles.size()), .bEndedEarly = true};
    }

    auto pWorker = std::make_shared<SWorker>();
    pWorker->options = options;
    pWorker->summary.nFiles = static_cast<int>(runFiles.size());
    const auto started = std::chrono::steady_clock::now();
    try {
        // Even a short list takes every lane: a long document may be split among them.
        const int nLanes = std::min(ParallelConversions(options), m_lanes.MaxLanes());
        m_lanes.EndLanesFrom(nLanes); // no run is under way: the last one's lanes have ended
        pWorker->pScheduler =
            std::make_unique<CLaneScheduler>(m_lanes, nLanes, std::move(runFiles), pWorker->options,
                                             std::move(sourceNames), std::move(outputPaths));
        SetWorker(pWorker); // an abort reaches the run from its first file on
        pWorker->thread = std::thread([this, pWorker] { ConvertThreadProc(*pWorker); });
    } catch (const std::system_error&) {
        if (m_pWorker == pWorker) {
            SetWorker(nullptr);
        }
        // The panel keeps its running state until Stop, as it would with no worker at all.
        pWorker->summary.bEndedEarly = true;
        return pWorker->summary;
    }
    WaitAndJoin(pWorker);
    // A Start made while this one waited may have taken the slot over already.
    if (m_pWorker == pWorker) {
        SetWorker(nullptr);
    }
    pWorker->summary.dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return pWorker->summary;
}

void CConvertRun::OnStopConvert()
{
    m_host.EnableLockedButtons(true);
    m_host.SetConverting(false);
    m_host.SetStatusText(kStatusStopped);
    if (m_pWorker) {
        m_pWorker->pScheduler->DiscardAhead();
    }
    if (m_pWaitingStartCancelled) {
        *m_pWaitingStartCancelled = true;
        m_pWaitingStartCancelled = nullptr;
    }
}

void CConvertRun::AbortRun()
{
    {
        // Before the lanes close: a file whose helper the closing ends must read as stopped, not
        // failed, and a file converted ahead must not take its output's name.
        const std::lock_guard<std::mutex> lock(m_workerMutex);
        if (m_pWorker) {
            m_pWorker->bAborted = true;
            m_pWorker->pScheduler->DiscardAll();
        }
    }
    m_lanes.Close();
}

bool CConvertRun::WaitForAbortedRun(std::chrono::milliseconds limit)
{
    std::shared_ptr<SWorker> pWorker;
    {
        const std::lock_guard<std::mutex> lock(m_workerMutex);
        pWorker = m_pWorker;
    }
    if (!pWorker) {
        return true;
    }
    std::unique_lock<std::mutex> lock(pWorker->endMutex);
    return pWorker->ended.wait_for(lock, limit, [&] { return pWorker->bEnded.load(); });
}

void CConvertRun::SetWorker(std::shared_ptr<SWorker> pWorker)
{
    const std::lock_guard<std::mutex> lock(m_workerMutex);
    m_pWorker = std::move(pWorker);
}

void CConvertRun::LockForRun()
{
    m_host.EnableLockedButtons(false);
    m_host.SetConverting(true);
    m_host.SetStatusText(kStatusConverting);
}

// Waits for the worker of a stopped run; false when OnStopConvert cancelled this start meanwhile.
bool CConvertRun::WaitForStoppedWorker()
{
    bool bCancelled = false;
    m_pWaitingStartCancelled = &bCancelled;
    const std::shared_ptr<SWorker> pPrevious = m_pWorker;
    WaitAndJoin(pPrevious);
    if (m_pWorker == pPrevious) {
        SetWorker(nullptr);
    }
    if (bCancelled) {
        return false;
    }
    m_pWaitingStartCancelled = nullptr;
    // A stopped run that was in its last file ends as finished and unlocks the panel.
    LockForRun();
    return true;
}

void CConvertRun::WaitAndJoin(const std::shared_ptr<SWorker>& pWorker)
{
    m_host.WaitForWorker(pWorker->bEnded);
    if (pWorker->thread.joinable()) {
        pWorker->thread.join();
    }
}

void CConvertRun::ConvertThreadProc(SWorker& worker)
{
    const int nCount = worker.summary.nFiles;
    bool bFinished = true;
    int index = 0;
    for (; index < nCount && bFinished; ++index) {
        // A stop discards the files after the one awaited: the file in work finishes.
        std::optional<SConvertedFile> file = worker.pScheduler->WaitFor(
            index, [this, index](int nDone, int nPages) { m_host.OnFileProgress(index, nDone, nPages); });
        // An aborted run replaces no output (the part file goes with the file); one written in
        // place is replaced already.
        if (file && worker.bAborted && !file->job.WritesInPlace()) {
            file.reset();
        }
        if (!file) {
            worker.summary.bEndedEarly = true;
            break;
        }
        bFinished = ReportOne(worker, index, std::move(*file));
    }
    worker.pScheduler->Finish();
    ReportStopped(worker, index);
    if (nCount == 0 || !bFinished) {
        m_host.EnableLockedButtons(true);
        m_host.SetConverting(false);
    } else if (!worker.summary.bEndedEarly) {
        FinishRun(worker);
    }
    {
        const std::lock_guard<std::mutex> lock(worker.endMutex);
        worker.bEnded = true;
    }
    worker.ended.notify_all();
    m_host.WakeFromWorker();
}

// Reports run-list entry index, its output renamed onto its name; false when the run must end here.
bool CConvertRun::ReportOne(SWorker& worker, int index, SConvertedFile file)
{
    if (const std::optional<std::string> folder = worker.pScheduler->TakeNoLocksFolder()) {
        m_host.ShowMessage(*folder, NoFileLocksMessage(*folder), std::nullopt);
    }
    if (file.outcome.eResult == EFileResult::Converted && !CommitPartFile(file.job, file.partFile)) {
        file.outcome.eResult = EFileResult::OutputNotWritable;
    }
    if (file.outcome.eResult == EFileResult::Converted && file.record) {
        WriteOutputRecord(file.job.strOutputPath, *file.record);
    }
    SFileReport report = ReportOf(file, worker.options);
    report.finished = std::chrono::system_clock::now();
    m_host.OnFileReported(index, report);
    AddToSummary(worker.summary, report.eOutcome);
    if (!IsSkip(report.eOutcome)) {
        m_host.SetStatusText(ProgressText(index, worker.summary.nFiles));
        return true;
    }
    // The page range ends the run, and the user must correct it: that message always shows.
    const bool bEndsRun = report.eOutcome == EReportOutcome::PageRange;
    if (bEndsRun || ShowsProblemMessages(worker.options)) {
        m_host.ShowMessage(report.strInput, report.strMessage, report.eOutcome);
    }
    if (bEndsRun) {
        worker.summary.bEndedEarly = true;
        return false;
    }
    return true;
}

// The entries from index on, which the run ends without reaching.
void CConvertRun::ReportStopped(SWorker& worker, int index)
{
    for (; index < worker.summary.nFiles; ++index) {
        SFileReport report;
        report.strInput = worker.pScheduler->RunFile(index);
        report.eOutcome = EReportOutcome::Stopped;
        report.finished = std::chrono::system_clock::now();
        m_host.OnFileReported(index, report);
        AddToSummary(worker.summary, report.eOutcome);
    }
}

void CConvertRun::FinishRun(SWorker& worker)
{
    m_host.EnableLockedButtons(true);
    m_host.SetConverting(false);
    m_host.SetStatusText(kStatusFinished);
    OpenResult(worker);
}

void CConvertRun::OpenResult(const SWorker& worker)
{
    const ConversionOptions& options = worker.options;
    if (!OpensResult(options)) {
        return;
    }
    if (worker.summary.nFiles == 1) {
        if (worker.summary.nConverted == 1) {
            m_host.OpenOnDesktop(worker.pScheduler->OutputPath(0), EDesktopTarget::File);
        }
    } else if (!options.m_strOutputDir.empty() && PathExists(options.m_strOutputDir)) {
        m_host.OpenOnDesktop(options.m_strOutputDir, EDesktopTarget::Folder);
    } else {
        m_host.OpenOnDesktop(CFilePathInfo(worker.pScheduler->RunFile(0)).GetFolder(),
                             EDesktopTarget::Folder);
    }
}

} // namespace quillon
