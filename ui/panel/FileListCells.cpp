/*
 * Formats the file list's size, sort-key and result cells, and tests which paths Open File and
 * dropping accept, using only string and integer work.
 */
#include "ui/panel/FileListCells.h"

#include "platform/FilePathInfo.h"
#include "util/AsciiCase.h"
#include "util/DisplayText.h"

#include <string_view>

namespace quillon {

std::string FormatSizeKb(std::uint64_t nBytes)
{
    return GroupThousands(nBytes / 1024) + " KB";
}

std::int64_t CalendarNumber(const std::optional<std::tm>& time)
{
    if (!time) {
        return -1;
    }
    // The date packs into eight digits as YYYYMMDD, then the time adds six more: 14:07:09 appends
    // 140709.
    const std::int64_t nDate = (time->tm_year + 1900LL) * 10000 + (time->tm_mon + 1) * 100 + time->tm_mday;
    return (nDate * 100 + time->tm_hour) * 10000 + time->tm_min * 100 + time->tm_sec;
}

std::string ResultTooltip(const SFileReport& report)
{
    // The output written is preferred over the message; with neither, the tooltip is just the cell
    // text.
    const std::string& detail = report.strOutput.empty() ? report.strMessage : report.strOutput;
    return detail.empty() ? ResultText(report) : ResultText(report) + "\n" + detail;
}

std::string PageProgressText(int nPage, int nPages)
{
    return "Page " + std::to_string(nPage) + " of " + std::to_string(nPages);
}

bool IsOpenFileCandidate(const std::string& path)
{
    return EqualsNoCase(CFilePathInfo(path).GetExtension(), ".pdf");
}

bool IsDropCandidate(const std::string& path)
{
    // The length check keeps size() - 3 from wrapping; "xpdf" passes too, since no dot is needed.
    return path.size() >= 3 && EqualsNoCase(std::string_view(path).substr(path.size() - 3), "pdf");
}

} // namespace quillon
