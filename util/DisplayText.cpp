/*
 * Turns counts and file times into the text shown to the user.
 */
#include "util/DisplayText.h"

namespace quillon {

std::string GroupThousands(std::uint64_t nValue)
{
    const std::string digits = std::to_string(nValue);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 1234567 (7 digits), a comma goes before i=1 (6 digits left) and before i=4 (3 left),
        // giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

std::string FormatFileTime(const std::optional<std::tm>& time)
{
    if (!time) {
        return {};
    }
    char buffer[32];
    // nLength is what strftime wrote, so the copy ends before the terminator.
    const std::size_t nLength = std::strftime(buffer, sizeof buffer, "%H:%M:%S %m/%d/%Y", &*time);
    return std::string(buffer, nLength);
}

} // namespace quillon
