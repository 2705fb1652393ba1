#include "ui/panel/FileListCells.h"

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
    const std::string digits = std::to_string(nBytes / 1024);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text + " KB";
}

std::string FormatCreationDate(const std::optional<std::tm>& time)
{
    if (!time) {
        return {};
    }
    char buffer[32];
    const std::size_t nLength = std::strftime(buffer, sizeof buffer, "%H:%M:%S %m/%d/%Y", &*time);
    return std::string(buffer, nLength);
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
