#include "cli/RunReport.h"

#include "cli/InterruptWatch.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

// Writes the line whole: a write cut short is completed, and one that fails after part of
// the line is taken back where the file allows, so a reader never meets half a line. The
// errno of the failure, 0 when the line was written.
int WriteWholeLine(int fd, const std::string& line)
{
    struct stat info {};
    const off_t start = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : -1;
    std::size_t nWritten = 0;
    while (nWritten < line.size()) {
        const ssize_t n = write(fd, line.data() + nWritten, line.size() - nWritten);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            // Only when the file ends with this part line: another run may append to it too.
            struct stat now {};
            if (nWritten > 0 && start >= 0 && fstat(fd, &now) == 0 &&
                now.st_size == start + static_cast<off_t>(nWritten)) {
                (void)ftruncate(fd, start);
            }
            return error;
        }
        nWritten += static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace

CRunReport::CRunReport(int fd, const std::vector<std::string>& runFiles, std::string shard)
    : m_fd(fd), m_arrRunFiles(runFiles), m_strShard(std::move(shard))
{
}

void CRunReport::OnFileReported(const SFileReport& report)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bClosed) {
        WriteLine(report);
    }
}

void CRunReport::StopInWork()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_bClosed && m_nReported < m_arrRunFiles.size()) {
        SFileReport report;
        report.strInput = m_arrRunFiles[m_nReported];
        report.eOutcome = EReportOutcome::Stopped;
        report.finished = std::chrono::system_clock::now();
        WriteLine(report);
    }
    m_bClosed = true;
}

int CRunReport::Error()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_nError;
}

void CRunReport::WriteLine(const SFileReport& report)
{
    ++m_nReported;
    m_nError = WriteWholeLine(m_fd, ReportLine(report, m_strShard) + '\n');
    if (m_nError != 0) {
        m_bClosed = true;
    }
    if (m_nError == EPIPE) {
        EndForClosedOutput();
    }
}

} // namespace quillon
