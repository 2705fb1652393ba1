// The file list's orders: where each row goes when the list is sorted by a column. Plain C++,
// so it is tested without windows.
#pragma once

#include "ui/panel/ListedFiles.h"

#include <cstddef>
#include <vector>

namespace quillon {

enum class EListOrder { Name, Size, Created, Result };

// The rows of files in eOrder, ascending or descending: element i is the row that goes to row
// i. File names compare in natural order ("file2" before "file10"), sizes and creation times as
// values, results by their outcome (as the outcome table lists them) and then by their words;
// rows without a result come after the others. Equal keys go by the whole path in natural
// order, so descending is ascending reversed.
std::vector<std::size_t> SortedRows(const CListedFiles& files, EListOrder eOrder, bool bDescending);

} // namespace quillon
