/*
 * Keeps a run's figures from the file progress and file-done calls and, on each, redraws one line
 * that starts with a carriage return, so it overwrites itself; ProgressLineText turns the figures
 * and the elapsed time into the text, and Clear blanks the width last drawn.
 */
#include "cli/ProgressLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quillon {
namespace {

// Rounds to whole seconds: 125 gives "2:05", and from an hour up the hours lead, so 3725 gives
// "1:02:05".
std::string Duration(double dSeconds)
{
    const long nSeconds = std::lround(dSeconds);
    char text[32];
    if (nSeconds >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", nSeconds / 3600, nSeconds / 60 % 60,
                      nSeconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", nSeconds / 60, nSeconds % 60);
    }
    return text;
}

} // namespace

std::string ProgressLineText(const SProgressFigures& figures)
{
    std::string text =
        std::to_string(figures.nFilesDone) + " of " + std::to_string(figures.nFiles) + " files";
    if (figures.nPages > 0) {
        text += ", page " + std::to_string(figures.nPage) + " of " + std::to_string(figures.nPages);
    }
    // Before any time has passed there is no rate and no estimate.
    if (figures.dSeconds <= 0) {
        return text;
    }
    if (figures.nPagesDone > 0) {
        char rate[32];
        const auto end = std::to_chars(rate, rate + sizeof rate, figures.nPagesDone / figures.dSeconds,
                                       std::chars_format::fixed, 1)
                             .ptr;
        text += ", " + std::string(rate, end) + " pages/s";
    }
    // Example: 3 of 40 files done and page 120 of 800 give 3.15 / 40 = 0.07875 done; after 60 s
    // that leaves 60 × 0.92125 / 0.07875 ≈ 702 s, shown as "11:42 left". max keeps a run of zero
    // files from dividing by zero.
    const double dShareOfFile = figures.nPages > 0 ? static_cast<double>(figures.nPage) / figures.nPages : 0;
    const double dDone = (figures.nFilesDone + dShareOfFile) / std::max(figures.nFiles, 1);
    if (dDone > 0 && dDone < 1) {
        text += ", " + Duration(figures.dSeconds * (1 - dDone) / dDone) + " left";
    }
    return text;
}

CProgressLine::CProgressLine(std::ostream& err, int nFiles) : m_err(err)
{
    m_figures.nFiles = nFiles;
}

void CProgressLine::OnFileProgress(int nPage, int nPages)
{
    // Adds only the pages since the last call; after OnFileDone nPage is 0, so a new file counts
    // from its start.
    m_figures.nPagesDone += nPage - m_figures.nPage;
    m_figures.nPage = nPage;
    m_figures.nPages = nPages;
    Draw();
}

void CProgressLine::OnFileDone(int nPages)
{
    // The file's own count replaces the pages told while it was in work.
    m_figures.nPagesDone += nPages - m_figures.nPage;
    // Reset for the next file, whose first progress then counts from zero.
    m_figures.nPage = 0;
    m_figures.nPages = 0;
    ++m_figures.nFilesDone;
    Draw();
}

void CProgressLine::Clear()
{
    // Nothing is written while no line is shown.
    if (m_nShownWidth > 0) {
        m_err << '\r' << std::string(m_nShownWidth, ' ') << '\r' << std::flush;
        m_nShownWidth = 0;
    }
}

void CProgressLine::Draw()
{
    m_figures.dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    const std::string text = ProgressLineText(m_figures);
    // Spaces cover what is left of a longer line before.
    const std::size_t nCover = m_nShownWidth > text.size() ? m_nShownWidth - text.size() : 0;
    m_err << '\r' << text << std::string(nCover, ' ') << std::flush;
    m_nShownWidth = text.size();
}

} // namespace quillon
