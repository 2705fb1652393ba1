// quillon-cli --report: one JSON line per run-list file, written as the file's turn ends,
// so the report of an interrupted run holds what was done. Each line is written whole or
// not at all; after a failed write nothing more is written, and the failure is kept for the
// run's end.
#pragma once

#include "engine/run/FileReport.h"

#include <mutex>
#include <string>
#include <vector>

namespace quillon {

class CRunReport {
public:
    // Appends to the descriptor fd the lines of the files of runFiles, which the run reports in
    // list order; shard, when not empty, is the run's "I/N". The descriptor and the list stay the
    // caller's, the list unchanged while the report lives.
    CRunReport(int fd, const std::vector<std::string>& runFiles, std::string shard = {});
    CRunReport(int fd, std::vector<std::string>&& runFiles,
               std::string shard = {}) = delete; // it would outlive the list

    // Any thread. A reader that has gone (EPIPE) ends the program as a closed output does.
    void OnFileReported(const SFileReport& report);

    // The run ends at once: the files not yet reported get "stopped" lines, and nothing is
    // written afterwards. Any thread.
    void StopInWork();

    // The errno of the write that failed, 0 while every line was written.
    int Error();

private:
    void WriteLine(const SFileReport& report);

    std::mutex m_mutex;
    const int m_fd;
    const std::vector<std::string>& m_arrRunFiles;
    const std::string m_strShard;
    std::size_t m_nReported = 0;
    bool m_bClosed = false;
    int m_nError = 0;
};

} // namespace quillon
