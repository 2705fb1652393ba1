// What a conversion run needs of its front end: the panel of the desktop
// program, the console of quillon-cli, or a recorder in tests.
#pragma once

#include "engine/run/FileReport.h"

#include <atomic>
#include <optional>
#include <string>

namespace quillon {

enum class EDesktopTarget {
    File,   // opened with its associated program
    Folder, // shown in the file manager
};

class IConvertHost {
public:
    virtual ~IConvertHost() = default;

    // The next seven may be called from the run's worker thread. A host that owns
    // windows carries each out on its own thread and returns once it is done.
    virtual void SetStatusText(const std::string& text) = 0;
    // Start, Clear All Selected, Import Directory, Open File and Remove, in that order.
    virtual void EnableLockedButtons(bool bEnable) = 0;
    virtual void SetConverting(bool bConverting) = 0;
    // A message about the run-list file pdfPath, whose outcome is eOutcome, or a note of the run
    // about a folder, without one; returns when the user has closed it.
    virtual void ShowMessage(const std::string& pdfPath, const std::string& text,
                             std::optional<EReportOutcome> eOutcome) = 0;
    virtual void OpenOnDesktop(const std::string& target, EDesktopTarget eKind) = 0;
    // What became of run-list entry index, told when its turn comes, before any message about
    // it; for the entries a stopped run did not reach, told as the run ends.
    virtual void OnFileReported(int /*index*/, const SFileReport& /*report*/) {}
    // Page nPage of nPages of run-list entry index is done; told for the entry the run waits
    // for, in the order of its pages, on the worker thread, at most every 50 ms or so per lane
    // that converts it. nPages counts the pages the run converts of the document.
    virtual void OnFileProgress(int /*index*/, int /*nPage*/, int /*nPages*/) {}

    // On the front end's thread: keeps the front end live until bEnded is true.
    virtual void WaitForWorker(const std::atomic<bool>& bEnded) = 0;
    // The worker's last act, after it has set its end flag: wakes WaitForWorker.
    virtual void WakeFromWorker() = 0;
};

} // namespace quillon
