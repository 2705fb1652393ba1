/*
 * Carries a run's events to the terminal: messages and file reports come in through the host
 * calls, get the console's wording (a file that needs a password names the option), go to the run
 * report when there is one, are counted for the run's hints, and are drawn either as status text
 * or, once ShowProgressLine has been called, beside a progress line that is cleared before any
 * other line is written. One mutex guards the error stream, the progress line and the hints, so
 * each call's lines come out whole.
 */
#include "cli/ConsoleHost.h"

#include "engine/run/Messages.h"
#include "platform/ProcessArgs.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

// The process's environment, handed unchanged to the spawned opener.
extern char** environ;

namespace quillon {

namespace {

// The console's words for the run's message about a file.
std::string ConsoleText(std::optional<EReportOutcome> eOutcome, const std::string& text)
{
    // Only NeedsPassword is reworded; every other outcome, and no outcome at all, keeps the run's
    // text.
    return eOutcome == EReportOutcome::NeedsPassword ? "needs a password: give --user-password-file" : text;
}

// What --verbose tells of a file: the engine's texts and the file's counts.
std::vector<std::string> VerboseTexts(const SFileReport& report)
{
    // The engine's texts come first, then each count only when it is above zero.
    std::vector<std::string> texts = report.arrDiagnostics;
    if (report.nDroppedCharacters > 0) {
        texts.push_back(DroppedCharactersMessage(report.nDroppedCharacters));
    }
    if (report.nPagesWithoutText > 0) {
        texts.push_back(PagesWithoutTextMessage(report.nPagesWithoutText));
    }
    return texts;
}

} // namespace

void PrintFileLines(std::ostream& err, const std::string& path, const std::vector<std::string>& texts)
{
    // An empty list prints nothing but still flushes.
    for (const std::string& text : texts) {
        err << path << ": " << text << "\n";
    }
    err.flush();
}

CConsoleHost::CConsoleHost(CStatusLines& status, std::ostream& err, CRunReport* pReport, bool bOpenResult,
                           bool bVerbose)
    : m_status(status), m_err(err), m_pReport(pReport), m_bOpenResult(bOpenResult), m_bVerbose(bVerbose)
{
}

void CConsoleHost::ShowProgressLine(int nFiles)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces any earlier progress line; from here on SetStatusText writes nothing.
    m_pProgress = std::make_unique<CProgressLine>(m_err, nFiles);
}

void CConsoleHost::SetStatusText(const std::string& text)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // EndProgressLine only clears the line and keeps it, so status texts stay silenced after the
    // run too.
    if (!m_pProgress) {
        m_status.OnStatus(text);
    }
}

void CConsoleHost::EndProgressLine()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pProgress) {
        m_pProgress->Clear();
    }
}

void CConsoleHost::ShowRunHints(bool bReadsScannedPages)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::string& line : m_hints.Lines(bReadsScannedPages)) {
        m_err << line << "\n";
    }
    m_err.flush();
}

void CConsoleHost::ShowMessage(const std::string& pdfPath, const std::string& message,
                               std::optional<EReportOutcome> eOutcome)
{
    const std::string text = ConsoleText(eOutcome, message);
    // Example: for "a.pdf" and "cannot read a.pdf" the text stays as it is; for "damaged" it
    // becomes "a.pdf: damaged".
    std::string line = text.find(pdfPath) == std::string::npos ? pdfPath + ": " + text : text;
    // A message with line ends is folded so it stays one line.
    for (char& c : line) {
        if (c == '\n') {
            c = ' ';
        }
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pProgress) {
        m_pProgress->Clear();
    }
    // std::endl flushes, so the message shows at once even on a buffered stream.
    m_err << line << std::endl;
}

void CConsoleHost::OnFileReported(int /*index*/, const SFileReport& report)
{
    if (m_pReport != nullptr) {
        // The report gets a copy carrying the console's wording, the same text ShowMessage prints.
        SFileReport told = report;
        told.strMessage = ConsoleText(report.eOutcome, report.strMessage);
        m_pReport->OnFileReported(told);
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_hints.Count(report);
    if (m_bVerbose) {
        const std::vector<std::string> texts = VerboseTexts(report);
        // Clears only when there is something to print, so the progress line is not blanked for
        // nothing.
        if (m_pProgress && !texts.empty()) {
            m_pProgress->Clear();
        }
        PrintFileLines(m_err, report.strInput, texts);
    }
    // Files a stopped run did not reach are not done.
    if (m_pProgress && report.eOutcome != EReportOutcome::Stopped) {
        m_pProgress->OnFileDone(report.nPages);
    }
}

void CConsoleHost::OnFileProgress(int /*index*/, int nPage, int nPages)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pProgress) {
        m_pProgress->OnFileProgress(nPage, nPages);
    }
}

void CConsoleHost::OpenOnDesktop(const std::string& target, EDesktopTarget)
{
    if (!m_bOpenResult) {
        return;
    }
    // xdg-open picks the desktop's program for files and folders alike; the target
    // goes as one argument, never through a shell.
    std::vector<std::string> args = {"xdg-open", target};
    // The desktop's programs start with no signal blocked, whatever this program blocks for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without this flag the empty mask set above would not be applied.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // posix_spawnp looks xdg-open up on PATH; a failure to start is passed over without a message,
    // and a started one is waited for so it leaves no finished child behind.
    if (posix_spawnp(&pid, "xdg-open", nullptr, &attributes, NullTerminated(args).data(), environ) == 0) {
        waitpid(pid, nullptr, 0);
    }
    posix_spawnattr_destroy(&attributes);
}

} // namespace quillon
