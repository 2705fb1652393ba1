// What would have helped a run, told once at its end rather than once per file: how many files
// lost characters to Latin-1, and how many pages had no text.
#pragma once

#include "engine/run/FileReport.h"

#include <string>
#include <vector>

namespace quillon {

class CRunHints {
public:
    // Counts what the file's report tells; called by one thread at a time.
    void Count(const SFileReport& report);

    // "quillon-cli: 2 files lost characters that Latin-1 cannot write; --encoding utf-8 keeps them"
    // and "quillon-cli: 12 pages had no text; --ocr reads scanned pages", each only when its count is
    // not 0; the second only for a run that does not read scanned pages already.
    std::vector<std::string> Lines(bool bReadsScannedPages) const;

private:
    int m_nFilesDroppingCharacters = 0;
    int m_nPagesWithoutText = 0;
};

} // namespace quillon
