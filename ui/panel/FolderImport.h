// Import Directory's walk of a folder tree, off the GUI thread: the window stays live while a
// tree of any size is searched, counts the files found, and can be told to stop.
#pragma once

#include "ui/panel/NewFile.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace quillon {

// Calls onCandidate with every file of the tree in order, ending early once bStop is set, as
// WalkPdfFiles does; tests put a walk of their own in its place.
using FolderWalkFn =
    std::function<void(const std::string& folder, const std::function<void(const std::string&)>& onCandidate,
                       const std::atomic<bool>& bStop)>;

// The progress dialog's count: "1 PDF file found", "12,345 PDF files found".
QString FoundFilesText(std::size_t nFound);

// Walks folder with fnWalk on a thread of its own, reading each file found as ReadNewFile does,
// and returns them in the walk's order once it ends. Meanwhile the GUI thread serves its events:
// for a moment without clicks and keys, which wait, so that no command runs in the middle of an
// import; after that with a dialog over owner, modal to its window, that counts the files found
// and whose Cancel (or Escape) stops the walk. None when cancelled, or when the application
// quits meanwhile (closing the main window does): the walk is stopped and waited for. GUI thread
// only.
std::optional<std::vector<SNewFile>> WalkFolderLive(QWidget& owner, const std::string& folder,
                                                    const FolderWalkFn& fnWalk);

} // namespace quillon
