// Names compared without regard to letter case. Only 'A' to 'Z' fold, so the answer is the
// same in every locale (std::tolower's is not) and every other byte compares as it is.
#pragma once

#include <algorithm>
#include <string_view>

namespace quillon {

constexpr char AsciiToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// a and b have the same length and the same bytes once AsciiToLower folds them.
constexpr bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, AsciiToLower, AsciiToLower);
}

} // namespace quillon
