// quillon-cli --report: one JSON line per run-list file, written and flushed as the
// file's turn ends, so the report of an interrupted run holds what was done.
#pragma once

#include "engine/run/FileReport.h"

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace quillon {

class CRunReport {
public:
    // Writes onto out the lines of the files of runFiles, which the run reports in list order.
    CRunReport(std::ostream& out, std::vector<std::string> runFiles);

    // Any thread.
    void OnFileReported(const SFileReport& report);

    // The run ends at once: the file in work, if any, gets a "stopped" line and nothing
    // is written afterwards. Any thread.
    void StopInWork();

private:
    void WriteLine(const SFileReport& report);

    std::mutex m_mutex;
    std::ostream& m_out;
    const std::vector<std::string> m_arrRunFiles;
    std::size_t m_nReported = 0;
    bool m_bClosed = false;
};

} // namespace quillon
