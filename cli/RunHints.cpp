/*
 * Counts two things across a run's file reports and turns them into hint lines for its end. Count
 * must see the reports before Lines is asked, and the counts only grow.
 */
#include "cli/RunHints.h"

namespace quillon {
namespace {

std::string Counted(int nCount, const char* szOne, const char* szMany)
{
    // The word follows the count: 1 gives "1 page" and 12 gives "12 pages".
    return std::to_string(nCount) + " " + (nCount == 1 ? szOne : szMany);
}

} // namespace

void CRunHints::Count(const SFileReport& report)
{
    // A file adds one however many characters it dropped, while pages without text add up over all
    // files.
    m_nFilesDroppingCharacters += report.nDroppedCharacters > 0 ? 1 : 0;
    m_nPagesWithoutText += report.nPagesWithoutText;
}

std::vector<std::string> CRunHints::Lines(bool bReadsScannedPages) const
{
    std::vector<std::string> lines;
    if (m_nFilesDroppingCharacters > 0) {
        lines.push_back("quillon-cli: " + Counted(m_nFilesDroppingCharacters, "file", "files") +
                        " lost characters that Latin-1 cannot write; --encoding utf-8 keeps them");
    }
    if (m_nPagesWithoutText > 0 && !bReadsScannedPages) {
        lines.push_back("quillon-cli: " + Counted(m_nPagesWithoutText, "page", "pages") +
                        " had no text; --ocr reads scanned pages");
    }
    return lines;
}

} // namespace quillon
