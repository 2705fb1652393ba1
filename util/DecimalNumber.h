// Numbers written out whole in decimal, as users type them into options and arguments.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace quillon {

// The whole of text as a decimal int (an optional minus sign, then digits); none for anything
// else, such as an empty text, a plus sign, blanks, a unit or a fraction, or a number beyond int.
inline std::optional<int> ParseDecimal(std::string_view text)
{
    int nValue = 0;
    const auto [pEnd, error] = std::from_chars(text.data(), text.data() + text.size(), nValue);
    if (text.empty() || error != std::errc() || pEnd != text.data() + text.size()) {
        return std::nullopt;
    }
    return nValue;
}

} // namespace quillon
