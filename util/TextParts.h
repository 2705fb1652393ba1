// Texts taken apart at a separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The parts of text between the separators, empty ones included: one part without a separator.
inline std::vector<std::string> SplitAt(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

} // namespace quillon
