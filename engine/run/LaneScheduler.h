// Converts a run's files in several lanes at once, ahead of the run's reporting,
// which takes them in list order. Every output goes into a part file first, so a
// file converted ahead and then discarded leaves the old output untouched. When
// fewer files remain than lanes are free, a long document is converted in page
// ranges by several lanes and the parts joined. Under Skip Up-to-date Files an output
// made from its PDF file as it is now, under the same output options, is kept and the file not
// converted (OutputRecord.h).
#pragma once

#include "engine/run/ConversionOptions.h"
#include "engine/run/ConverterLanes.h"
#include "engine/run/FileConverter.h"
#include "engine/run/OutputRecord.h"
#include "engine/run/PartFiles.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quillon {

struct SConvertedFile {
    SConvertJob job;
    SFileOutcome outcome;
    double dSeconds = 0; // from its start to its last part's end
    CPartFile partFile;  // the file to rename onto the output; none when written in place
    std::optional<SOutputRecord> record = {}; // what the output records of its making, when known
};

class CLaneScheduler {
public:
    // Starts nLanes lanes (at least one) on the run files; they start files at most
    // 2 × nLanes ahead of the file awaited, not counting those found up to date (at most
    // kUpToDateReach of them). sourceNames holds each file's path below the argument
    // it came from, for its output's record; without one name per file, each goes by its own.
    // outputPaths holds each file's output; without one per file, MakeRunOutputPaths plans them.
    // Throws std::system_error when no lane can start.
    CLaneScheduler(CConverterLanes& lanes, int nLanes, std::vector<std::string> runFiles,
                   const ConversionOptions& options, std::vector<std::string> sourceNames = {},
                   std::vector<std::string> outputPaths = {});
    ~CLaneScheduler();
    CLaneScheduler(const CLaneScheduler&) = delete;
    CLaneScheduler& operator=(const CLaneScheduler&) = delete;

    // Waits until run-list entry index is converted; entries are awaited in list order.
    // Meanwhile tells onPages, on the calling thread, how many of the entry's pages are done,
    // over all its page ranges. None when the entry was discarded before it was awaited.
    std::optional<SConvertedFile> WaitFor(int index, const PageProgress& onPages);

    // Starts no further file and ends those after the awaited one at once; they leave no
    // part file behind. Any thread.
    void DiscardAhead();

    // Discards every entry WaitFor has not returned; any thread.
    void DiscardAll();

    // Discards every entry WaitFor has not returned and waits for the lanes to end.
    void Finish();

    // Entry index of the run list; any thread.
    const std::string& RunFile(int index) const { return m_arrRunFiles[static_cast<std::size_t>(index)]; }
    // Its output as planned; any thread.
    const std::string& OutputPath(int index) const
    {
        return m_arrOutputPaths[static_cast<std::size_t>(index)];
    }

    // Once per run: a folder whose part files left by other runs stay, its file system taking no
    // locks. Any thread.
    std::optional<std::string> TakeNoLocksFolder() { return m_partFiles.TakeNoLocksFolder(); }

private:
    enum class EState { Queued, Working, Done, Discarded };

    struct SPartPages {
        int nDone = 0;
        int nPages = 0;
    };

    struct SEntry {
        EState eState = EState::Queued;
        std::vector<SConvertJob> arrParts;       // one job, or one per page range
        std::vector<CPartFile> arrPartFiles;     // theirs, held until joined, renamed or discarded
        std::optional<SFileStamp> inPlaceBefore; // of an output written in place, once its job begins
        std::vector<SFileOutcome> arrPartOutcomes;
        std::vector<SPartPages> arrPartPages;
        int nSpanPages = 0;          // of a document split into page ranges, the pages of them all
        bool bNewPages = false;      // pages done that WaitFor has not told yet
        bool bUpToDateAhead = false; // counted in m_nUpToDateAhead
        int nPartsLeft = 0;
        SFileOutcome outcome;
        std::chrono::steady_clock::time_point started;
        double dSeconds = 0;
        std::optional<SOutputRecord> record;
    };

    struct STask {
        int nIndex = 0;
        int nPart = 0;
    };

    void LaneProc(int nLane);
    std::optional<STask> TakeTask(std::unique_lock<std::mutex>& lock);
    bool StartEntry(std::unique_lock<std::mutex>& lock, IFileConverter& converter, int index);
    int CountParts(std::unique_lock<std::mutex>& lock, IFileConverter& converter, SEntry& entry);
    void OnPagesDone(STask task, int nDone, int nPages);
    SPartPages PagesDone(const SEntry& entry) const;
    void CompletePart(std::unique_lock<std::mutex>& lock, STask task, const SFileOutcome& outcome);
    int FreeLanes() const { return static_cast<int>(m_arrThreads.size()) - m_nBusyLanes - m_nExitedLanes; }
    void DiscardAfter(int nKeepUpTo);
    void DropEntry(SEntry& entry);
    static void EmptyUnfinishedInPlace(const SEntry& entry);
    bool IsDiscarded(int index) const { return index > m_nKeepUpTo; }
    SEntry& Entry(int index);
    int StartRoom() const;
    void WakeWorkerIfAwaitedDone();
    int EntryCount() const { return static_cast<int>(m_arrRunFiles.size()); }

    CConverterLanes& m_lanes;
    const std::vector<std::string> m_arrRunFiles;
    const std::vector<std::string> m_arrOutputPaths;
    const std::vector<std::string> m_arrSourceNames;
    const ConversionOptions m_options;
    const std::uint64_t m_nOptionsHash;
    const int m_nAhead;
    CPartFiles m_partFiles;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The entries from m_nFirstEntry on that have been started or awaited: a run of any length holds
    // only those within reach of the awaited one.
    std::deque<SEntry> m_entries;
    int m_nFirstEntry = 0;
    int m_nUpToDateAhead = 0;        // entries after the awaited one found up to date, which hold nothing
    std::deque<STask> m_partTasks;   // page ranges of split documents, waiting for a lane
    std::vector<int> m_arrLaneEntry; // the entry each lane works on, -1 for none
    int m_nBusyLanes = 0;
    int m_nExitedLanes = 0;
    int m_nStarting = 0; // lanes starting a document, which may yet split it into part tasks
    int m_nNextToStart = 0;
    int m_nAwaited = 0;
    int m_nHandedOut = -1; // the last entry WaitFor returned
    int m_nKeepUpTo;       // entries after this one are discarded
    std::vector<std::thread> m_arrThreads;
};

} // namespace quillon
