// Depth-first search of a folder tree for PDF files, as Import Directory does it.
#pragma once

#include <functional>
#include <string>

namespace quillon {

// Calls onCandidate with the full path of every file below folder whose name ends
// in ".pdf" in any letter case (text from its last dot), in the order the file
// system enumerates entries; a subfolder is searched where it is met, before the
// rest of its parent. Hidden entries are included; symbolic links to folders are
// not followed, so a link cycle cannot loop; unreadable folders are passed over.
void WalkPdfFiles(const std::string& folder, const std::function<void(const std::string&)>& onCandidate);

} // namespace quillon
