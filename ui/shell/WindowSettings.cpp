#include "ui/shell/WindowSettings.h"

#include <charconv>
#include <string>

namespace quillon {

namespace {

constexpr const char* kSection = "Window";
constexpr const char* kOptionsWidthKey = "Options Width";
// Wider than any screen of today; a larger number is not a width the user dragged.
constexpr int kMaxOptionsWidth = 16384;

} // namespace

std::optional<int> LoadOptionsWidth(const CIniFile& settings)
{
    const std::string text = settings.GetText(kSection, kOptionsWidthKey, "");
    int nWidth = -1;
    const char* pEnd = text.data() + text.size();
    // Digits only: no sign, unit or fraction.
    const auto [pStop, ec] = std::from_chars(text.data(), pEnd, nWidth);
    if (text.empty() || text.front() == '-' || ec != std::errc() || pStop != pEnd ||
        nWidth > kMaxOptionsWidth) {
        return std::nullopt;
    }
    return nWidth;
}

SIniValue OptionsWidthValue(int nWidth)
{
    return {kSection, kOptionsWidthKey, std::to_string(nWidth)};
}

} // namespace quillon
