// quillon-cli --report-summary: the account of many run reports together, such as one per shard
// and their retries.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quillon {

// Reads the report files ("-": standard input) and tells, for each input, the outcome of its line
// that finished last: a line with "finished" is later than one without, later times later, and
// otherwise the line read later (the files in the given order, each from its start) wins. Prints
// to out one line "KEY COUNT" per outcome, in the outcome table's order, then the inputs whose
// last outcome is neither converted nor up to date, one per line, in the order first read.
// Returns 0 when there are none, 1 otherwise; 2, printing nothing to out, when a file cannot be
// read or holds a line that is not a report line, which err is told.
int SummarizeReports(const std::vector<std::string>& reportPaths, std::ostream& out, std::ostream& err);

} // namespace quillon
