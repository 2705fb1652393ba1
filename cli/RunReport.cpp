#include "cli/RunReport.h"

namespace quillon {

CRunReport::CRunReport(std::ostream& out, std::vector<std::string> runFiles)
    : m_out(out), m_arrRunFiles(std::move(runFiles))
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
    if (!m_bClosed && m_nReported < m_arrRunFiles.size()) {
        SFileReport report;
        report.strInput = m_arrRunFiles[m_nReported];
        report.eOutcome = EReportOutcome::Stopped;
        WriteLine(report);
    }
    m_bClosed = true;
}

void CRunReport::WriteLine(const SFileReport& report)
{
    m_out << ReportLine(report) << '\n';
    m_out.flush();
    ++m_nReported;
}

} // namespace quillon
