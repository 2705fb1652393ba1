// The front end of a run on a terminal: status texts through the status lines,
// messages as lines on standard error, each naming its file, each file's report line
// with --report, the result opened only on request; with --verbose also the PDF
// engine's own error texts. On a terminal a live progress line on standard error can take
// the status lines' place.
#pragma once

#include "cli/ProgressLine.h"
#include "cli/RunHints.h"
#include "cli/RunReport.h"
#include "cli/StatusLines.h"
#include "engine/run/ConvertHost.h"
#include "engine/run/WorkerWait.h"

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace quillon {

// Writes each text as the line "PATH: TEXT".
void PrintFileLines(std::ostream& err, const std::string& path, const std::vector<std::string>& texts);

class CConsoleHost : public IConvertHost {
public:
    // pReport null without --report.
    CConsoleHost(CStatusLines& status, std::ostream& err, CRunReport* pReport, bool bOpenResult,
                 bool bVerbose);

    // Shows a progress line on standard error instead of the status lines, for a run of nFiles.
    void ShowProgressLine(int nFiles);
    // Clears the progress line once the run has ended, whatever ended it.
    void EndProgressLine();
    // The run's hints, once the run has ended; bReadsScannedPages leaves out the one about --ocr.
    void ShowRunHints(bool bReadsScannedPages);

    void SetStatusText(const std::string& text) override;
    void EnableLockedButtons(bool) override {}
    void SetConverting(bool) override {}
    // "PATH: MESSAGE", or the message alone when it names its file already; a file that needs a
    // password names the option that gives it.
    void ShowMessage(const std::string& pdfPath, const std::string& text,
                     std::optional<EReportOutcome> eOutcome) override;
    void OpenOnDesktop(const std::string& target, EDesktopTarget eKind) override;
    // The file's report line, with the console's message; with --verbose the engine's texts about
    // the file and its counts of dropped characters and pages without text, before the run's
    // message about it.
    void OnFileReported(int index, const SFileReport& report) override;
    void OnFileProgress(int index, int nPage, int nPages) override;
    void WaitForWorker(const std::atomic<bool>& bEnded) override { m_wait.Wait(bEnded); }
    void WakeFromWorker() override { m_wait.Wake(); }

private:
    CStatusLines& m_status;
    std::ostream& m_err;
    CRunReport* m_pReport;
    bool m_bOpenResult;
    bool m_bVerbose;
    std::mutex m_mutex;
    CWorkerWait m_wait;
    std::unique_ptr<CProgressLine> m_pProgress; // none: status lines
    CRunHints m_hints;
};

} // namespace quillon
