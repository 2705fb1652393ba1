/*
 * Keeps each file's units and done units, and the run's totals, in step. Every change goes through
 * Raise, which moves the totals only by what the file gained.
 */
#include "ui/panel/RunProgress.h"

#include <algorithm>
#include <limits>

namespace quillon {

void CRunProgress::Start(std::size_t nFiles)
{
    m_arrFiles.assign(nFiles, SFile());
    m_nDone = 0;
    m_nTotal = static_cast<std::int64_t>(nFiles);
}

void CRunProgress::OnPages(int index, int nDone, int nPages)
{
    Raise(index, nPages, nDone);
}

void CRunProgress::OnFileDone(int index, int nPages)
{
    // Whatever its units are by then, all of them are done.
    Raise(index, nPages, std::numeric_limits<int>::max());
}

void CRunProgress::Raise(int index, int nUnits, int nDone)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_arrFiles.size()) {
        return;
    }
    SFile& file = m_arrFiles[static_cast<std::size_t>(index)];
    const int nNewUnits = std::max(file.nUnits, nUnits);
    // Example: a file at {1, 0} told page 3 of 10 becomes {10, 3}, so the total grows by 9 and the
    // done count by 3; a later page 2 stays at 3.
    const int nNewDone = std::clamp(nDone, file.nDone, nNewUnits);
    m_nTotal += nNewUnits - file.nUnits;
    m_nDone += nNewDone - file.nDone;
    file = {nNewUnits, nNewDone};
}

} // namespace quillon
