// The live progress line of quillon-cli on a terminal: one line rewritten in place
// as the run advances, cleared before any other line and at the run's end.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace quillon {

struct SProgressFigures {
    int nFilesDone = 0;
    int nFiles = 0;
    int nPage = 0; // of the file in work: its pages done of nPages, 0 of 0 until told
    int nPages = 0;
    int nPagesDone = 0;  // converted in the run so far, the file in work's included
    double dSeconds = 0; // since the run started
};

// "3 of 40 files, page 120 of 800, 14.2 pages/s, 2:05 left"; the parts that cannot be
// told yet are left out. Time left goes by the files done and the share of the file in work.
std::string ProgressLineText(const SProgressFigures& figures);

// Draws the figures on a terminal. Not thread-safe: its owner serialises the calls.
class CProgressLine {
public:
    CProgressLine(std::ostream& err, int nFiles);

    // The file in work has nPage of its nPages pages done.
    void OnFileProgress(int nPage, int nPages);
    // The file in work's turn ended with nPages pages converted.
    void OnFileDone(int nPages);
    // Clears the line, for another line to take its place; the next figures draw it anew.
    void Clear();

private:
    void Draw();

    std::ostream& m_err;
    SProgressFigures m_figures;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    std::size_t m_nShownWidth = 0;
};

} // namespace quillon
