#include "ui/panel/FileListCells.h"

#include "util/DisplayText.h"
#include "util/FilePathInfo.h"

#include <algorithm>
#include <cctype>

namespace quillon {

namespace {

std::string ToLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string FormatSizeKb(std::uint64_t nBytes)
{
    return GroupThousands(nBytes / 1024) + " KB";
}

bool IsOpenFileCandidate(const std::string& path)
{
    return ToLower(CFilePathInfo(path).GetExtension()) == ".pdf";
}

bool IsDropCandidate(const std::string& path)
{
    return path.size() >= 3 && ToLower(path.substr(path.size() - 3)) == "pdf";
}

} // namespace quillon
