// --files-from: the paths of a run read from a list file, such as find's output.
#pragma once

#include <string>
#include <vector>

namespace quillon {

// Appends to paths those of the list at listPath ("-": standard input): one per line, a carriage
// return before the line end left out, or with bNull each ended by a NUL byte, as find -print0
// writes them; empty ones are passed over. The error "LIST: reason" when the list cannot be read
// (the paths read before it stay), or empty.
std::string ReadPathList(const std::string& listPath, bool bNull, std::vector<std::string>& paths);

} // namespace quillon
