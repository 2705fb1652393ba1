// Depth-first search of a folder tree for PDF files, as Import Directory and quillon-cli do it.
#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace quillon {

// Calls onCandidate with the full path of every file below folder whose name ends
// in ".pdf" in any letter case (text from its last dot): folder, a '/' unless it ends
// in one, and the file's path below it. A folder's files come
// before its subfolders, each group in natural order of the names (NaturalLess:
// "file2" before "file10"), so one tree gives one list on every machine, whatever
// order the file system keeps. Hidden entries are included; symbolic links to
// folders are not followed, so a link cycle cannot loop; unreadable folders are
// passed over.
void WalkPdfFiles(const std::string& folder, const std::function<void(const std::string&)>& onCandidate);
// The same walk, ending early once bStop is set: it is read before each directory entry, so a
// walk of another thread stops within one entry's work, also inside a folder of millions.
void WalkPdfFiles(const std::string& folder, const std::function<void(const std::string&)>& onCandidate,
                  const std::atomic<bool>& bStop);

} // namespace quillon
