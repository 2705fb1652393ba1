// The file list's size and result cells and the tests that decide which paths Open File and
// dropping take (Import Directory's is WalkPdfFiles'). Plain C++, so they are tested without windows.
#pragma once

#include "engine/run/FileReport.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace quillon {

// Kilobytes, truncated, with a comma between groups of three digits: 1048576 -> "1,024 KB".
std::string FormatSizeKb(std::uint64_t nBytes);

// The calendar time as the number YYYYMMDDhhmmss, which compares as the time does: the creation
// date's sort key. -1 when unknown.
std::int64_t CalendarNumber(const std::optional<std::tm>& time);

// The result cell's tooltip: the cell's text, which the column may cut, and on a line of its own
// the output written or else the message, when there is one.
std::string ResultTooltip(const SFileReport& report);

// The result cell while the file is in work: "Page 120 of 800".
std::string PageProgressText(int nPage, int nPages);

// Open File: the extension the path is read to have, in any letter case, is ".pdf"
// (a name that is all extension, such as ".pdf", has none).
bool IsOpenFileCandidate(const std::string& path);

// Dropping: the path's last three characters are "pdf" in any letter case, dot or not.
// Folders are refused by the caller.
bool IsDropCandidate(const std::string& path);

} // namespace quillon
