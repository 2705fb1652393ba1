// Argument and environment lists in the form that posix_spawn takes.
#pragma once

#include <string>
#include <vector>

namespace quillon {

// Pointers to the texts, ending in a null pointer; valid while texts lives unchanged.
inline std::vector<char*> NullTerminated(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace quillon
