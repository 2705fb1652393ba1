// Converts a run's files in several lanes at once, ahead of the run's reporting,
// which takes them in list order. Every output goes into a part file first, so a
// file converted ahead and then discarded leaves the old output untouched.
#pragma once

#include "engine/run/ConversionOptions.h"
#include "engine/run/ConverterLanes.h"
#include "engine/run/FileConverter.h"
#include "engine/run/PartFiles.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quillon {

struct SConvertedFile {
    SConvertJob job;
    SFileOutcome outcome;
};

class CLaneScheduler {
public:
    // Starts nLanes lanes (at least one) on the run files; they work at most 2 × nLanes
    // files ahead of the file awaited. Throws std::system_error when no lane can start.
    CLaneScheduler(CConverterLanes& lanes, int nLanes, std::vector<std::string> runFiles,
                   const ConversionOptions& options);
    ~CLaneScheduler();
    CLaneScheduler(const CLaneScheduler&) = delete;
    CLaneScheduler& operator=(const CLaneScheduler&) = delete;

    // Waits until run-list entry index is converted; entries are awaited in list order.
    // None when the entry was discarded before it was awaited.
    std::optional<SConvertedFile> WaitFor(int index);

    // Starts no further file and ends those after the awaited one at once; they leave no
    // part file behind. Any thread.
    void DiscardAhead();

    // Discards every entry WaitFor has not returned; any thread.
    void DiscardAll();

    // Discards every entry WaitFor has not returned and waits for the lanes to end.
    void Finish();

private:
    enum class EState { Queued, Working, Done, Discarded };

    struct SEntry {
        EState eState = EState::Queued;
        int nLane = -1;
        SConvertedFile file;
    };

    void DiscardAfter(int nKeepUpTo);
    void LaneProc(int nLane);
    std::optional<int> TakeNext(std::unique_lock<std::mutex>& lock);
    bool WaitForTurn(std::unique_lock<std::mutex>& lock, int index);
    void Complete(int index, const SFileOutcome& outcome);
    bool IsDiscarded(int index) const { return index > m_nKeepUpTo; }
    static void RemovePartFile(const SConvertJob& job);

    CConverterLanes& m_lanes;
    const std::vector<std::string> m_arrRunFiles;
    const ConversionOptions m_options;
    const int m_nAhead;
    CPartFiles m_partFiles;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SEntry> m_arrEntries;
    int m_nNextToStart = 0;
    int m_nAwaited = 0;
    int m_nHandedOut = -1; // the last entry WaitFor returned
    int m_nKeepUpTo;       // entries after this one are discarded
    std::vector<std::thread> m_arrThreads;
};

} // namespace quillon
