// Natural order of names: "file2" before "file10". Plain bytes, no locale, so every machine
// and every user sorts one list the same way.
#pragma once

#include <compare>
#include <string_view>

namespace quillon {

// Runs of ASCII digits compare as the numbers they spell, of any length; every other byte
// compares by its unsigned value, and a digit run stands where a digit byte would. Names
// equal so far ("a01" and "a1") are told apart by their bytes, so only equal names are equal.
std::strong_ordering CompareNatural(std::string_view a, std::string_view b);

// CompareNatural(a, b) < 0, for std::sort.
inline bool NaturalLess(std::string_view a, std::string_view b)
{
    return CompareNatural(a, b) < 0;
}

} // namespace quillon
