// A run's front end that records what the run did to it and shows nothing.
#pragma once

#include "engine/run/ConvertHost.h"
#include "engine/run/WorkerWait.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace quillon::test {

class CRecordingHost : public IConvertHost {
public:
    // One entry per call, in order: "status:<text>", "buttons:on|off", "converting:1|0",
    // "message:<text>", "open:<target>" or "explore:<target>".
    std::vector<std::string> Events() const;
    std::vector<std::string> EventsStartingWith(const std::string& prefix) const;
    // The file each message was about, in order.
    std::vector<std::string> MessageFiles() const;
    // Each file's report as "<index> <result text>", in the order told.
    std::vector<std::string> Reports() const;
    // Each page progress as "<index> <page>/<pages>", in the order told.
    std::vector<std::string> Progress() const;
    // Waits until the progress was told, for at most ten seconds; false when it was not.
    bool WaitForProgress(const std::string& progress) const;

    // Called on the front end's thread when it starts to wait for a worker, as a
    // user's clicks arrive while a window waits; WaitForWorker then blocks.
    std::function<void()> m_onWaiting;
    // Called on the worker's thread while a message is shown, as a user who reads it: the
    // message returns once this does.
    std::function<void(const std::string& pdfPath)> m_onMessage;

    void SetStatusText(const std::string& text) override { Record("status:" + text); }
    void EnableLockedButtons(bool bEnable) override { Record(bEnable ? "buttons:on" : "buttons:off"); }
    void SetConverting(bool bConverting) override { Record(bConverting ? "converting:1" : "converting:0"); }
    void ShowMessage(const std::string& pdfPath, const std::string& text,
                     std::optional<EReportOutcome> eOutcome) override;
    void OpenOnDesktop(const std::string& target, EDesktopTarget eKind) override;
    void WaitForWorker(const std::atomic<bool>& bEnded) override;
    void WakeFromWorker() override { m_wait.Wake(); }
    void OnFileReported(int index, const SFileReport& report) override;
    void OnFileProgress(int index, int nPage, int nPages) override;

private:
    void Record(const std::string& event);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_arrEvents;
    std::vector<std::string> m_arrMessageFiles;
    std::vector<std::string> m_arrReports;
    std::vector<std::string> m_arrProgress;
    mutable std::condition_variable m_progressed;
    CWorkerWait m_wait;
};

} // namespace quillon::test
