// The account of one run-list file once its turn has come: what the window's Result
// column shows and what a run report holds, one JSON object per file.
#pragma once

#include "engine/run/OutcomeTable.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

struct SFileReport {
    std::string strInput;  // the run-list path
    std::string strOutput; // the output written; empty when none was
    EReportOutcome eOutcome = EReportOutcome::Converted;
    std::string strMessage; // the message about the file, shown or not; empty for none
    int nPages = 0;         // pages converted
    double dSeconds = 0;    // wall time of the file
    int nLimit = 0;         // for NoProgress and OutOfMemory: the limit, in seconds or MB
    std::vector<std::string> arrDiagnostics = {}; // the PDF engine's own texts; not in the report
    int nPagesWithoutText = 0;  // of the pages converted, those whose text is only white space
    int nDroppedCharacters = 0; // characters the text encoding could not write
    std::chrono::system_clock::time_point finished = {}; // when its turn ended; the epoch when not known
};

// The Result column's words: "Converted, 12 pages", "Converted, 40 pages, 12 without text, 412
// characters dropped", "Up to date", "Skipped: not a valid PDF", ...
std::string ResultText(const SFileReport& report);

// Whether the file was skipped: a second run may convert it.
bool IsSkip(EReportOutcome eOutcome);

// The report's name of the outcome: "converted", "up_to_date", ...
const char* OutcomeKey(EReportOutcome eOutcome);

// The file's line of the run report: one JSON object, without a line end. After the file's own
// keys come "host", this machine's name, "finished", the time its turn ended in UTC to the
// millisecond ("2026-12-16T07:40:12.345Z", a fixed width, so that the texts sort as the times do;
// null when not known), and "shard" when shard is not empty ("I/N" of a run of one shard). Bytes of
// the paths and the message that are not UTF-8 become U+FFFD; a path that is not UTF-8 also has its
// bytes, in base64, under "input_bytes" or "output_bytes", after the other keys.
std::string ReportLine(const SFileReport& report, std::string_view shard = {});

// What a run did, in the words of its closing line.
struct SRunTotals {
    int nConverted = 0;
    int nUpToDate = 0;
    int nSkipped = 0;
    double dSeconds = 0;
};

// "Converted 38, up to date 5, skipped 2, in 72.4 s"
std::string ClosingLine(const SRunTotals& totals);

} // namespace quillon
