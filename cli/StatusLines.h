// quillon-cli's account of the run besides its messages: a status line for each status
// text, and the closing line with the run's totals; nothing of either under --quiet. Status
// lines that find their reader gone end the program as a closed output does.
#pragma once

#include "engine/run/ConvertRun.h"

#include <ostream>
#include <string>

namespace quillon {

class CStatusLines {
public:
    // Status lines go to status, the closing line to closing; neither with bQuiet.
    CStatusLines(std::ostream& status, std::ostream& closing, bool bQuiet);

    // Called by one thread at a time.
    void OnStatus(const std::string& text);

    // "Converted 38, up to date 5, skipped 2, in 72.4 s"
    void OnRunEnded(const SRunSummary& summary);

private:
    std::ostream& m_status;
    std::ostream& m_closing;
    bool m_bQuiet;
};

} // namespace quillon
