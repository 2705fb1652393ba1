/*
 * Compares names byte by byte, taking each pair of digit runs as whole numbers and comparing them
 * by length and then by text.
 */
#include "util/NaturalOrder.h"

#include <algorithm>

namespace quillon {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view DigitRun(std::string_view text, std::size_t nStart)
{
    const std::size_t nEnd = std::find_if_not(text.begin() + nStart, text.end(), IsDigit) - text.begin();
    return text.substr(nStart, nEnd - nStart);
}

// Compared as text once the leading zeros are gone, so no run is too long for a number type.
std::strong_ordering CompareNumbers(std::string_view a, std::string_view b)
{
    // For an all-zero run, find_first_not_of gives npos, and min turns that into the full length,
    // so "000" and "0" both become empty and compare equal.
    a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
    b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    if (a.size() != b.size()) {
        // After leading zeros are gone, the longer run is the larger number: "9" is before "10".
        return a.size() <=> b.size();
    }
    return a.compare(b) <=> 0;
}

} // namespace

std::strong_ordering CompareNatural(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::string_view runA = DigitRun(a, i);
            const std::string_view runB = DigitRun(b, j);
            if (const std::strong_ordering order = CompareNumbers(runA, runB); order != 0) {
                return order;
            }
            // The runs can differ in length ("01" against "1"), so each index moves on by its own
            // run.
            i += runA.size();
            j += runB.size();
        } else if (a[i] != b[j]) {
            return static_cast<unsigned char>(a[i]) <=> static_cast<unsigned char>(b[j]);
        } else {
            ++i;
            ++j;
        }
    }
    if (i < a.size() || j < b.size()) {
        // The name with bytes left is greater, so a name sorts before any longer name it begins.
        return (i < a.size()) <=> (j < b.size());
    }
    // std::char_traits<char> compares bytes as unsigned char.
    return a.compare(b) <=> 0;
}

} // namespace quillon
