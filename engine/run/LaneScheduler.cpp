#include "engine/run/LaneScheduler.h"

#include "engine/run/RunRules.h"
#include "platform/FileSystem.h"

#include <climits>
#include <system_error>

namespace quillon {

CLaneScheduler::CLaneScheduler(CConverterLanes& lanes, int nLanes, std::vector<std::string> runFiles,
                               const ConversionOptions& options)
    : m_lanes(lanes), m_arrRunFiles(std::move(runFiles)), m_options(options), m_nAhead(2 * std::max(nLanes, 1)),
      m_arrEntries(m_arrRunFiles.size()), m_nKeepUpTo(INT_MAX)
{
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

std::optional<SConvertedFile> CLaneScheduler::WaitFor(int index)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_nAwaited = index;
    m_changed.notify_all();
    SEntry& entry = m_arrEntries[static_cast<std::size_t>(index)];
    m_changed.wait(lock, [&] { return entry.eState == EState::Done || IsDiscarded(index); });
    if (IsDiscarded(index)) {
        return std::nullopt;
    }
    m_nHandedOut = index;
    return entry.file;
}

void CLaneScheduler::DiscardAhead()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    DiscardAfter(m_nAwaited);
}

void CLaneScheduler::DiscardAfter(int nKeepUpTo)
{
    if (nKeepUpTo >= m_nKeepUpTo) {
        return;
    }
    m_nKeepUpTo = nKeepUpTo;
    for (std::size_t index = static_cast<std::size_t>(nKeepUpTo + 1); index < m_arrEntries.size(); ++index) {
        SEntry& entry = m_arrEntries[index];
        if (entry.eState == EState::Working) {
            // A lane that cannot end its file at once writes on into a file no longer named.
            m_lanes.Lane(entry.nLane).Abort();
            RemovePartFile(entry.file.job);
        } else if (entry.eState == EState::Done) {
            RemovePartFile(entry.file.job);
            entry.eState = EState::Discarded;
        }
    }
    m_changed.notify_all();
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

void CLaneScheduler::LaneProc(int nLane)
{
    IFileConverter& converter = m_lanes.Lane(nLane);
    for (;;) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const std::optional<int> next = TakeNext(lock);
        if (!next) {
            return;
        }
        const int index = *next;
        SEntry& entry = m_arrEntries[static_cast<std::size_t>(index)];
        entry.eState = EState::Working;
        entry.nLane = nLane;
        const std::string& pdfPath = m_arrRunFiles[static_cast<std::size_t>(index)];
        lock.unlock();
        const SConvertJob job = m_partFiles.PlanJob(pdfPath, MakeOutputPath(pdfPath, m_options), index);
        lock.lock();
        entry.file.job = job;
        if (!WaitForTurn(lock, index)) {
            entry.eState = EState::Discarded;
            continue;
        }
        lock.unlock();
        Complete(index, converter.ConvertFile(job, m_options));
    }
}

// The next entry to convert, once the awaited one is near enough; none when the lanes end.
std::optional<int> CLaneScheduler::TakeNext(std::unique_lock<std::mutex>& lock)
{
    const int nCount = static_cast<int>(m_arrEntries.size());
    m_changed.wait(lock, [&] {
        return IsDiscarded(m_nNextToStart) || m_nNextToStart >= nCount || m_nNextToStart <= m_nAwaited + m_nAhead;
    });
    if (IsDiscarded(m_nNextToStart) || m_nNextToStart >= nCount) {
        return std::nullopt;
    }
    return m_nNextToStart++;
}

// An output written in place replaces the old one at once, so it waits until its turn; false
// when the entry is discarded meanwhile.
bool CLaneScheduler::WaitForTurn(std::unique_lock<std::mutex>& lock, int index)
{
    const SConvertJob& job = m_arrEntries[static_cast<std::size_t>(index)].file.job;
    if (job.strWritePath != job.strOutputPath) {
        return !IsDiscarded(index);
    }
    m_changed.wait(lock, [&] { return m_nAwaited >= index || IsDiscarded(index); });
    return !IsDiscarded(index);
}

void CLaneScheduler::Complete(int index, const SFileOutcome& outcome)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    SEntry& entry = m_arrEntries[static_cast<std::size_t>(index)];
    if (IsDiscarded(index)) {
        RemovePartFile(entry.file.job);
        entry.eState = EState::Discarded;
        return;
    }
    entry.file.outcome = outcome;
    entry.eState = EState::Done;
    m_changed.notify_all();
}

void CLaneScheduler::RemovePartFile(const SConvertJob& job)
{
    if (job.strWritePath != job.strOutputPath) {
        DeleteFile(job.strWritePath);
    }
}

} // namespace quillon
