// quillon-cli --summary: the document summary of each file as plain text, the summary
// pane's text with its tabs and without its formats.
#pragma once

#include "engine/run/DocumentFacts.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quillon {

using ReadFactsFn = std::function<SDocumentFacts(const std::string& path)>;

// Prints the summary of each file on out, each ending in a line end, an empty line
// between two. A file that does not open ends after "PDF Description:" and gets
// "PATH: Not a valid pdf file!" on err. With bVerbose, the engine's own texts for each
// file go to err first. True when every file opened.
bool PrintSummaries(const std::vector<std::string>& files, const ReadFactsFn& readFacts, bool bVerbose,
                    std::ostream& out, std::ostream& err);

} // namespace quillon
