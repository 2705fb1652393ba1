/*
 * Records host callbacks as strings for tests to inspect, with every list guarded by one mutex.
 * Getters return copies, so a test can read them while worker threads keep calling. OnFileProgress
 * also wakes WaitForProgress through the condition variable. ShowMessage and OpenOnDesktop go
 * through Record, and ShowMessage then calls its message hook with no lock held. WaitForWorker
 * runs its waiting hook at most once before handing off to m_wait.
 */
#include "support/RecordingHost.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace quillon::test {

std::vector<std::string> CRecordingHost::Events() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrEvents;
}

std::vector<std::string> CRecordingHost::EventsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> matching;
    // Filters a copy taken by Events, so the mutex is not held while matching.
    for (const std::string& event : Events()) {
        if (event.rfind(prefix, 0) == 0) {
            matching.push_back(event);
        }
    }
    return matching;
}

std::vector<std::string> CRecordingHost::MessageFiles() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrMessageFiles;
}

std::vector<std::string> CRecordingHost::Reports() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrReports;
}

void CRecordingHost::OnFileReported(int index, const SFileReport& report)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_arrReports.push_back(std::to_string(index) + " " + ResultText(report));
}

std::vector<std::string> CRecordingHost::Progress() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrProgress;
}

bool CRecordingHost::WaitForProgress(const std::string& progress) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate runs under the lock each time the host is notified. The call returns false
    // when, after 10 seconds, no entry equals progress; for example, "0 2/3".
    return m_progressed.wait_for(lock, std::chrono::seconds(10), [&] {
        return std::find(m_arrProgress.begin(), m_arrProgress.end(), progress) != m_arrProgress.end();
    });
}

void CRecordingHost::OnFileProgress(int index, int nPage, int nPages)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Entries read "<index> <page>/<pages>"; index 1, page 3 of 5 gives "1 3/5".
    m_arrProgress.push_back(std::to_string(index) + " " + std::to_string(nPage) + "/" +
                            std::to_string(nPages));
    m_progressed.notify_all();
}

void CRecordingHost::ShowMessage(const std::string& pdfPath, const std::string& text,
                                 std::optional<EReportOutcome> /*eOutcome*/)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_arrMessageFiles.push_back(pdfPath);
    }
    Record("message:" + text);
    // The hook runs with no lock held, so it may call the getters.
    if (m_onMessage) {
        m_onMessage(pdfPath);
    }
}

void CRecordingHost::WaitForWorker(const std::atomic<bool>& bEnded)
{
    // std::exchange clears the hook before it runs, so it fires only on the first wait.
    if (const std::function<void()> onWaiting = std::exchange(m_onWaiting, nullptr)) {
        onWaiting();
    }
    m_wait.Wait(bEnded);
}

void CRecordingHost::OpenOnDesktop(const std::string& target, EDesktopTarget eKind)
{
    // A file gives "open:<target>", and any other kind gives "explore:<target>".
    Record((eKind == EDesktopTarget::File ? "open:" : "explore:") + target);
}

void CRecordingHost::Record(const std::string& event)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_arrEvents.push_back(event);
}

} // namespace quillon::test
