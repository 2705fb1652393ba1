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

std::string ResultTooltip(const SFileReport& report)
{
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
    return path.size() >= 3 && EqualsNoCase(std::string_view(path).substr(path.size() - 3), "pdf");
}

} // namespace quillon
