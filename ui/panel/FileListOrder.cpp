/*
 * Works out the order of the file list's rows for a column. It fills the row numbers 0 to n-1,
 * sorts them by a comparison chosen from eOrder, breaks ties by the whole path, and reverses the
 * result for a descending order. Result keys are built once before the sort, so a result's words
 * are not remade for each comparison.
 */
#include "ui/panel/FileListOrder.h"

#include "engine/run/FileReport.h"
#include "util/NaturalOrder.h"

#include <algorithm>
#include <compare>
#include <numeric>
#include <string>
#include <string_view>

namespace quillon {

namespace {

// Everything after the last '/', or the whole path when it has none: "a/b/file2.pdf" gives
// "file2.pdf", so folder names play no part in the Name order.
std::string_view FileName(std::string_view path)
{
    const std::size_t nSlash = path.rfind('/');
    return nSlash == std::string_view::npos ? path : path.substr(nSlash + 1);
}

// The result's key, made once per row rather than once per comparison.
struct SResultKey {
    int nOutcome; // past every outcome when the row has no result
    std::string strWords;
};

// One key per row, in row order, so the row numbers being sorted index it directly.
std::vector<SResultKey> ResultKeys(const CListedFiles& files)
{
    std::vector<SResultKey> arrKeys;
    arrKeys.reserve(files.Files().size());
    for (std::size_t nRow = 0; nRow < files.Files().size(); ++nRow) {
        const SFileReport* pResult = files.ResultAt(nRow);
        arrKeys.push_back(pResult ? SResultKey{static_cast<int>(pResult->eOutcome), ResultText(*pResult)}
                                  : SResultKey{static_cast<int>(EReportOutcome::Count), {}});
    }
    return arrKeys;
}

} // namespace

std::vector<std::size_t> SortedRows(const CListedFiles& files, EListOrder eOrder, bool bDescending)
{
    const std::vector<std::string>& arrPaths = files.Files();
    // Built only for the Result order, because no other order reads arrResults, so an empty vector
    // serves them.
    const std::vector<SResultKey> arrResults =
        eOrder == EListOrder::Result ? ResultKeys(files) : std::vector<SResultKey>();
    const auto fnCompareKeys = [&](std::size_t a, std::size_t b) -> std::strong_ordering {
        switch (eOrder) {
        case EListOrder::Name:
            return CompareNatural(FileName(arrPaths[a]), FileName(arrPaths[b]));
        case EListOrder::Size:
            return files.FactsAt(a).nBytes <=> files.FactsAt(b).nBytes;
        case EListOrder::Created:
            return files.FactsAt(a).nCreated <=> files.FactsAt(b).nCreated;
        case EListOrder::Result:
            if (const auto order = arrResults[a].nOutcome <=> arrResults[b].nOutcome; order != 0) {
                return order;
            }
            return CompareNatural(arrResults[a].strWords, arrResults[b].strWords);
        }
        // Reached only for a value outside the four orders; equal then leaves every pair to the
        // path tie-break.
        return std::strong_ordering::equal;
    };
    std::vector<std::size_t> arrRows(arrPaths.size());
    std::iota(arrRows.begin(), arrRows.end(), std::size_t{0});
    std::sort(arrRows.begin(), arrRows.end(), [&](std::size_t a, std::size_t b) {
        const std::strong_ordering order = fnCompareKeys(a, b);
        // Ties fall back to the whole path, so the order is total and the same each time: two
        // "a.pdf" files in folders x and y sort as "x/a.pdf" before "y/a.pdf". Listed paths are
        // unique, so no two rows tie here.
        return order != 0 ? order < 0 : NaturalLess(arrPaths[a], arrPaths[b]);
    });
    if (bDescending) {
        // Reversing the whole ascending order also reverses its ties, so descending is exactly
        // ascending backwards.
        std::reverse(arrRows.begin(), arrRows.end());
    }
    return arrRows;
}

} // namespace quillon
