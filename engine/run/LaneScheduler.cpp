#include "engine/run/LaneScheduler.h"

#include "engine/run/OptionTable.h"
#include "engine/run/RunRules.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <climits>
#include <system_error>
#include <utility>

namespace quillon {
namespace {

// Each part opens the document anew, so a part is worth a lane only from this many pages on.
constexpr int kMinPagesPerPart = 32;
// Files found up to date that the lanes may check ahead of the awaited one beyond the usual
// reach: the worker then takes them in bursts instead of being woken for each.
constexpr int kUpToDateReach = 256;

// Takes the names of the part files away; the files stay held until their entry lets them go.
void RemovePartNames(const std::vector<CPartFile>& files)
{
    for (const CPartFile& file : files) {
        file.RemoveName();
    }
}

// The outcome of a document converted in parts: the parts' outputs joined in order into the
// first part's file, or the first part's failure with no part file name left.
SFileOutcome JoinParts(const std::vector<SConvertJob>& parts, const std::vector<CPartFile>& files,
                       const std::vector<SFileOutcome>& outcomes)
{
    const auto failed = std::find_if(outcomes.begin(), outcomes.end(), [](const SFileOutcome& o) {
        return o.eResult != EFileResult::Converted;
    });
    if (failed != outcomes.end()) {
        RemovePartNames(files);
        return *failed;
    }
    SFileOutcome joined = outcomes.front();
    for (std::size_t part = 1; part < parts.size(); ++part) {
        if (!AppendFile(parts.front().strWritePath, parts[part].strWritePath)) {
            RemovePartNames(files);
            return {EFileResult::OutputNotWritable, joined.nPageCount};
        }
        files[part].RemoveName();
        joined.nPagesWithoutText += outcomes[part].nPagesWithoutText;
        joined.nDroppedCharacters += outcomes[part].nDroppedCharacters;
        // Each part opened the document: its complaints about the whole file came once already.
        for (const std::string& text : outcomes[part].arrDiagnostics) {
            if (std::find(joined.arrDiagnostics.begin(), joined.arrDiagnostics.end(), text) ==
                joined.arrDiagnostics.end()) {
                joined.arrDiagnostics.push_back(text);
            }
        }
    }
    return joined;
}

// The given names, or each file's own when there is not one per file.
std::vector<std::string> SourceNames(std::vector<std::string> names, const std::vector<std::string>& runFiles)
{
    if (names.size() == runFiles.size()) {
        return names;
    }
    names.clear();
    for (const std::string& pdfPath : runFiles) {
        names.push_back(OwnSourceName(pdfPath));
    }
    return names;
}

} // namespace

CLaneScheduler::CLaneScheduler(CConverterLanes& lanes, int nLanes, std::vector<std::string> runFiles,
                               const ConversionOptions& options, std::vector<std::string> sourceNames,
                               std::vector<std::string> outputPaths)
    : m_lanes(lanes), m_arrRunFiles(std::move(runFiles)),
      m_arrOutputPaths(outputPaths.size() == m_arrRunFiles.size()
                           ? std::move(outputPaths)
                           : MakeRunOutputPaths(m_arrRunFiles, options)),
      m_arrSourceNames(SourceNames(std::move(sourceNames), m_arrRunFiles)), m_options(options),
      m_nOptionsHash(OutputOptionsHash(options)), m_nAhead(2 * std::max(nLanes, 1)),
      m_arrLaneEntry(static_cast<std::size_t>(std::max(nLanes, 1)), -1), m_nKeepUpTo(INT_MAX)
{
    // The lanes wait for the lock until every thread is started, so they count each other right.
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (int nLane = 0; nLane < std::max(nLanes, 1); ++nLane) {
        try {
            m_arrThreads.emplace_back([this, nLane] { LaneProc(nLane); });
        } catch (const std::system_error&) {
            if (m_arrThreads.empty()) {
                throw;
            }
            break; // fewer lanes still convert every file
        }
    }
}

CLaneScheduler::~CLaneScheduler()
{
    Finish();
}

std::optional<SConvertedFile> CLaneScheduler::WaitFor(int index, const PageProgress& onPages)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_nAwaited = index;
    SEntry& entry = Entry(index);
    if (entry.bUpToDateAhead) {
        entry.bUpToDateAhead = false;
        --m_nUpToDateAhead;
    }
    // Lanes waiting for room ahead wake once half of it is free, so a run of files that take no time
    // (outputs up to date) wakes them every few files; an entry not done may wait for its turn.
    if (entry.eState != EState::Done || StartRoom() > m_nAhead / 2) {
        m_changed.notify_all();
    }
    for (;;) {
        m_changed.wait(lock,
                       [&] { return entry.eState == EState::Done || IsDiscarded(index) || entry.bNewPages; });
        if (entry.eState == EState::Done || IsDiscarded(index)) {
            break;
        }
        entry.bNewPages = false;
        const SPartPages pages = PagesDone(entry);
        lock.unlock();
        if (onPages) {
            onPages(pages.nDone, pages.nPages);
        }
        lock.lock();
    }
    if (IsDiscarded(index)) {
        return std::nullopt;
    }
    m_nHandedOut = index;
    SConvertedFile file{std::move(entry.arrParts.front()), std::move(entry.outcome), entry.dSeconds,
                        entry.arrPartFiles.empty() ? CPartFile() : std::move(entry.arrPartFiles.front()),
                        std::move(entry.record)};
    // The file is the run's now, and the entries before it were handed out already.
    m_entries.pop_front();
    ++m_nFirstEntry;
    return file;
}

void CLaneScheduler::DiscardAhead()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    DiscardAfter(m_nAwaited);
}

void CLaneScheduler::DiscardAll()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    DiscardAfter(m_nHandedOut);
}

void CLaneScheduler::Finish()
{
    DiscardAll();
    for (std::thread& thread : m_arrThreads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void CLaneScheduler::DiscardAfter(int nKeepUpTo)
{
    if (nKeepUpTo >= m_nKeepUpTo) {
        return;
    }
    m_nKeepUpTo = nKeepUpTo;
    for (std::size_t nLane = 0; nLane < m_arrLaneEntry.size(); ++nLane) {
        if (m_arrLaneEntry[nLane] > nKeepUpTo) {
            m_lanes.Lane(static_cast<int>(nLane)).Abort();
        }
    }
    const auto nFirstDiscarded = static_cast<std::size_t>(std::max(nKeepUpTo + 1 - m_nFirstEntry, 0));
    for (std::size_t nAt = nFirstDiscarded; nAt < m_entries.size(); ++nAt) {
        SEntry& entry = m_entries[nAt];
        if (entry.eState == EState::Working) {
            // A lane that cannot end its file at once writes on into a file no longer named.
            RemovePartNames(entry.arrPartFiles);
            EmptyUnfinishedInPlace(entry);
        } else if (entry.eState == EState::Done) {
            DropEntry(entry);
        }
    }
    m_changed.notify_all();
}

void CLaneScheduler::DropEntry(SEntry& entry)
{
    entry.arrPartFiles.clear();
    entry.eState = EState::Discarded;
}

// An output the entry's job began writing in place and did not finish is left empty, never half
// written: an empty output is never taken for up to date.
void CLaneScheduler::EmptyUnfinishedInPlace(const SEntry& entry)
{
    if (entry.inPlaceBefore) {
        EmptyUnfinishedOutput(entry.arrParts.front().strOutputPath, *entry.inPlaceBefore);
    }
}

void CLaneScheduler::LaneProc(int nLane)
{
    IFileConverter& converter = m_lanes.Lane(nLane);
    std::unique_lock<std::mutex> lock(m_mutex);
    while (const std::optional<STask> task = TakeTask(lock)) {
        m_arrLaneEntry[static_cast<std::size_t>(nLane)] = task->nIndex;
        ++m_nBusyLanes;
        if (task->nPart > 0 || StartEntry(lock, converter, task->nIndex)) {
            const SConvertJob job = Entry(task->nIndex).arrParts[static_cast<std::size_t>(task->nPart)];
            lock.unlock();
            const SFileOutcome outcome = converter.ConvertFile(
                job, m_options, [this, &task](int nDone, int nPages) { OnPagesDone(*task, nDone, nPages); });
            lock.lock();
            CompletePart(lock, *task, outcome);
        }
        m_arrLaneEntry[static_cast<std::size_t>(nLane)] = -1;
        --m_nBusyLanes;
    }
    ++m_nExitedLanes;
}

// The next part of a split document, else the next document once the awaited one is near
// enough; none when the lanes end.
std::optional<CLaneScheduler::STask> CLaneScheduler::TakeTask(std::unique_lock<std::mutex>& lock)
{
    const int nCount = EntryCount();
    for (;;) {
        while (!m_partTasks.empty()) {
            const STask task = m_partTasks.front();
            m_partTasks.pop_front();
            if (!IsDiscarded(task.nIndex)) {
                return task;
            }
            CompletePart(lock, task, {EFileResult::EngineFailed});
        }
        const bool bNoMoreFiles = IsDiscarded(m_nNextToStart) || m_nNextToStart >= nCount;
        if (bNoMoreFiles && m_nStarting == 0) {
            WakeWorkerIfAwaitedDone();
            return std::nullopt;
        }
        if (!bNoMoreFiles && StartRoom() > 0) {
            ++m_nStarting;
            return STask{m_nNextToStart++, 0};
        }
        WakeWorkerIfAwaitedDone();
        m_changed.wait(lock);
    }
}

// Plans the document's output and, when lanes are free, its page ranges; false when it was
// discarded meanwhile or its output is up to date. An output written in place replaces the old one at once,
// so it waits until its turn.
bool CLaneScheduler::StartEntry(std::unique_lock<std::mutex>& lock, IFileConverter& converter, int index)
{
    SEntry& entry = Entry(index);
    entry.eState = EState::Working;
    entry.started = std::chrono::steady_clock::now();
    const std::string pdfPath = m_arrRunFiles[static_cast<std::size_t>(index)];
    const std::string outputPath = m_arrOutputPaths[static_cast<std::size_t>(index)];
    const std::string sourceName = m_arrSourceNames[static_cast<std::size_t>(index)];
    lock.unlock();
    // The source's facts before it is read: a change during the conversion makes the output out of date.
    std::optional<SOutputRecord> record = RecordOfSource(pdfPath, sourceName, m_nOptionsHash);
    const bool bUpToDate = SkipsUpToDate(m_options) && record && IsOutputUpToDate(outputPath, *record);
    SPlannedJob planned = bUpToDate ? SPlannedJob{SConvertJob::InPlace(pdfPath, outputPath), {}}
                                    : m_partFiles.PlanJob(pdfPath, outputPath);
    const SConvertJob job = planned.job;
    lock.lock();
    entry.arrParts = {job};
    entry.record = std::move(record);
    if (!job.WritesInPlace()) {
        entry.arrPartFiles.push_back(std::move(planned.partFile));
    }
    if (bUpToDate) {
        --m_nStarting;
        entry.outcome = {EFileResult::UpToDate};
        entry.eState = IsDiscarded(index) ? EState::Discarded : EState::Done;
        if (entry.eState == EState::Done && index > m_nAwaited) {
            entry.bUpToDateAhead = true;
            ++m_nUpToDateAhead;
        }
        // The worker is woken when this lane waits or starts a conversion, not for every such
        // file: a rerun checks thousands of them a second. Lanes wait for the last start to end.
        if (m_nStarting == 0 && (IsDiscarded(m_nNextToStart) || m_nNextToStart >= EntryCount())) {
            m_changed.notify_all();
        }
        return false;
    }
    if (job.WritesInPlace()) {
        WakeWorkerIfAwaitedDone();
        m_changed.wait(lock, [&] { return m_nAwaited >= index || IsDiscarded(index); });
        if (!IsDiscarded(index)) {
            lock.unlock();
            RemoveOutputRecord(outputPath); // it may not vouch for half-written bytes
            // Taken after that change, so only the converter's writing empties a failed output.
            const SFileStamp before = SFileStamp::OfTarget(outputPath);
            lock.lock();
            entry.inPlaceBefore = before;
        }
    }
    const int nParts = IsDiscarded(index) ? 1 : CountParts(lock, converter, entry);
    --m_nStarting;
    m_changed.notify_all();
    if (IsDiscarded(index)) {
        DropEntry(entry);
        return false;
    }
    for (int nPart = 1; nPart < nParts; ++nPart) {
        entry.arrPartFiles.push_back(m_partFiles.AddPart(job, nPart));
        entry.arrParts.push_back(
            {job.strPdfPath, job.strOutputPath, PartPathOfRange(job.strWritePath, nPart), nPart, nParts});
        m_partTasks.push_back({index, nPart});
    }
    entry.arrParts.front().nParts = nParts;
    entry.arrPartOutcomes.resize(static_cast<std::size_t>(nParts));
    entry.arrPartPages.resize(static_cast<std::size_t>(nParts));
    entry.nPartsLeft = nParts;
    return true;
}

// Into how many page ranges the document goes: one, unless fewer files remain than lanes are
// free and the document is long enough to give each free lane a fair share.
int CLaneScheduler::CountParts(std::unique_lock<std::mutex>& lock, IFileConverter& converter, SEntry& entry)
{
    const SConvertJob job = entry.arrParts.front();
    const int nRemaining = EntryCount() - m_nNextToStart;
    // A page read by OCR takes seconds, so such a run spreads every document's pages over all its
    // lanes; parts wait for a lane like files. Every option set joins to the same bytes as the
    // whole (bench/split-check.sh).
    const bool bReadsScannedPages = ReadsScannedPages(m_options);
    if (job.WritesInPlace() || (!bReadsScannedPages && nRemaining >= FreeLanes())) {
        return 1;
    }
    lock.unlock();
    const int nPages = converter.CountPages(job.strPdfPath);
    lock.lock();
    const SPageSpan span = ComputePageSpan(m_options, nPages);
    entry.nSpanPages = span.IsEmpty() ? 0 : span.nLast - span.nFirst + 1;
    if (bReadsScannedPages) {
        const int nLanes = static_cast<int>(m_arrThreads.size()) - m_nExitedLanes;
        return std::max(1, std::min(nLanes, entry.nSpanPages));
    }
    return std::max(1, std::min(FreeLanes() + 1, entry.nSpanPages / kMinPagesPerPart));
}

// How many more files the lanes may start: the awaited one and up to 2 x lanes after it, not
// counting those found up to date, which hold no part file (up to kUpToDateReach of them).
int CLaneScheduler::StartRoom() const
{
    return m_nAwaited + m_nAhead + std::min(m_nUpToDateAhead, kUpToDateReach) - m_nNextToStart + 1;
}

// Before a lane waits: the worker may be waiting for an entry that a lane found up to date.
void CLaneScheduler::WakeWorkerIfAwaitedDone()
{
    if (m_nAwaited >= m_nFirstEntry && m_nAwaited < m_nFirstEntry + static_cast<int>(m_entries.size()) &&
        m_entries[static_cast<std::size_t>(m_nAwaited - m_nFirstEntry)].eState == EState::Done) {
        m_changed.notify_all();
    }
}

// Queued entries are made as they come within reach; an entry handed out is never asked for again.
CLaneScheduler::SEntry& CLaneScheduler::Entry(int index)
{
    while (m_nFirstEntry + static_cast<int>(m_entries.size()) <= index) {
        m_entries.emplace_back();
    }
    return m_entries[static_cast<std::size_t>(index - m_nFirstEntry)];
}

// A lane's word on the pages of its task; wakes WaitFor when the entry is the one awaited.
void CLaneScheduler::OnPagesDone(STask task, int nDone, int nPages)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (IsDiscarded(task.nIndex)) {
        return;
    }
    SEntry& entry = Entry(task.nIndex);
    entry.arrPartPages[static_cast<std::size_t>(task.nPart)] = {nDone, nPages};
    entry.bNewPages = true;
    if (task.nIndex == m_nAwaited) {
        m_changed.notify_all();
    }
}

// The pages done over all the entry's page ranges, of the pages of them all.
CLaneScheduler::SPartPages CLaneScheduler::PagesDone(const SEntry& entry) const
{
    SPartPages sum;
    for (const SPartPages& part : entry.arrPartPages) {
        sum.nDone += part.nDone;
        sum.nPages += part.nPages;
    }
    // Ranges that have not begun yet are missing from the sum.
    sum.nPages = std::max(sum.nPages, entry.nSpanPages);
    return sum;
}

void CLaneScheduler::CompletePart(std::unique_lock<std::mutex>& lock, STask task, const SFileOutcome& outcome)
{
    SEntry& entry = Entry(task.nIndex);
    entry.arrPartOutcomes[static_cast<std::size_t>(task.nPart)] = outcome;
    if (outcome.eResult != EFileResult::Converted) {
        EmptyUnfinishedInPlace(entry);
    }
    if (--entry.nPartsLeft > 0) {
        return;
    }
    if (!IsDiscarded(task.nIndex)) {
        // Nothing else writes the entry's parts now; a discard meanwhile only removes their names.
        lock.unlock();
        SFileOutcome joined = JoinParts(entry.arrParts, entry.arrPartFiles, entry.arrPartOutcomes);
        lock.lock();
        entry.outcome = std::move(joined);
        // The ranges after the first are joined into it, or all failed: let go of them.
        const bool bKeepFirst =
            entry.outcome.eResult == EFileResult::Converted && !entry.arrPartFiles.empty();
        entry.arrPartFiles.resize(bKeepFirst ? 1 : 0);
    }
    if (IsDiscarded(task.nIndex)) {
        DropEntry(entry);
        return;
    }
    entry.eState = EState::Done;
    entry.dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - entry.started).count();
    m_changed.notify_all();
}

} // namespace quillon
