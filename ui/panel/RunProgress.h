// CRunProgress: how far a run has come, counted in pages. A file counts as one unit until its
// page count is told, then as its pages; a file whose turn has ended, whatever became of it,
// counts as done. Neither count ever falls, so a bar that shows them never runs backwards.
// Plain C++, so it is tested without windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon {

class CRunProgress {
public:
    // A run of nFiles files begins: nothing is done yet.
    void Start(std::size_t nFiles);
    // Page nDone of nPages of run-list entry index is done; nPages counts the pages the run
    // converts of the document, over all its page ranges. An index out of the run: ignored.
    void OnPages(int index, int nDone, int nPages);
    // Entry index's turn has ended; nPages: the pages it converted, 0 when none or not known.
    void OnFileDone(int index, int nPages);

    std::int64_t Done() const { return m_nDone; }
    std::int64_t Total() const { return m_nTotal; }

private:
    struct SFile {
        int nUnits = 1;
        int nDone = 0;
    };

    // Raises the file's units and done units to at least these, the done ones never above the units.
    void Raise(int index, int nUnits, int nDone);

    std::vector<SFile> m_arrFiles;
    std::int64_t m_nDone = 0;
    std::int64_t m_nTotal = 0;
};

} // namespace quillon
