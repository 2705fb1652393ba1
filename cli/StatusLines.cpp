/*
 * Writes status texts and the closing line of totals to the streams it was given, and writes
 * neither under quiet.
 */
#include "cli/StatusLines.h"

#include "cli/InterruptWatch.h"
#include "engine/run/FileReport.h"

#include <cerrno>

namespace quillon {

CStatusLines::CStatusLines(std::ostream& status, std::ostream& closing, bool bQuiet)
    : m_status(status), m_closing(closing), m_bQuiet(bQuiet)
{
}

void CStatusLines::OnStatus(const std::string& text)
{
    // Once the status stream has failed, later texts are dropped and not written.
    if (m_bQuiet || !m_status) {
        return;
    }
    // std::endl flushes, so a reader that has gone shows at this write as a failed stream; only
    // EPIPE ends the program, and other failures just silence later status lines.
    m_status << text << std::endl;
    // `quillon-cli DIR | head -2`: the reader has gone.
    if (!m_status && errno == EPIPE) {
        EndForClosedOutput();
    }
}

void CStatusLines::OnRunEnded(const SRunSummary& summary)
{
    if (!m_bQuiet) {
        m_closing << ClosingLine({summary.nConverted, summary.nUpToDate, summary.nSkipped, summary.dSeconds})
                  << std::endl;
    }
}

} // namespace quillon
