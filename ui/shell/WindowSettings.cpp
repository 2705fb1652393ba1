#include "ui/shell/WindowSettings.h"

#include "util/DecimalNumber.h"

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
    // Digits only: no sign, unit or fraction.
    const std::optional<int> nWidth = text.starts_with('-') ? std::nullopt : ParseDecimal(text);
    if (!nWidth || *nWidth > kMaxOptionsWidth) {
        return std::nullopt;
    }
    return nWidth;
}

SIniValue OptionsWidthValue(int nWidth)
{
    return {kSection, kOptionsWidthKey, std::to_string(nWidth)};
}

} // namespace quillon
