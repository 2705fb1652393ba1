// Natural order: numbers by value, other bytes by value, ties by bytes.
#include "util/NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillon {
namespace {

const char* Name(std::strong_ordering order)
{
    return order < 0 ? "less" : order > 0 ? "greater" : "equal";
}

TEST(NaturalOrderTest, ComparesDigitRunsAsNumbersAndOtherBytesAsBytes)
{
    constexpr std::strong_ordering less = std::strong_ordering::less;
    constexpr std::strong_ordering equal = std::strong_ordering::equal;
    const struct {
        const char* szA;
        const char* szB;
        std::strong_ordering expected;
    } arrCases[] = {
        {"file2", "file10", less},
        {"file9.pdf", "file10.pdf", less},
        {"9a", "10", less},
        {"1.9", "1.10", less},
        {"2024-1-5", "2024-01-10", less}, // equal runs go on to the next
        {"a", "b", less},
        {"B", "a", less},        // bytes, not letters: capitals first
        {"z", "\xC3\xA9", less}, // an UTF-8 byte above every ASCII byte
        {"a-1", "a1", less},     // '-' stands below the digits,
        {"a1", "a_1", less},     // '_' above them
        {"a", "a1", less},
        {"a1", "a1b", less},
        {"", "a", less},
        {"a01", "a1", less}, // one number: the bytes decide
        {"a001", "a01", less},
        {"x0", "x00", less},
        {"x0000000000000000000000000000001", "x2", less},
        {"x99999999999999999999999999", "x100000000000000000000000000", less},
        {"x18446744073709551617", "x18446744073709551616", std::strong_ordering::greater}, // past 64 bits
        {"same10", "same10", equal},
        {"", "", equal},
    };
    for (const auto& row : arrCases) {
        const std::strong_ordering reversed = 0 <=> row.expected;
        EXPECT_EQ(CompareNatural(row.szA, row.szB), row.expected)
            << row.szA << " / " << row.szB << ": " << Name(CompareNatural(row.szA, row.szB));
        EXPECT_EQ(CompareNatural(row.szB, row.szA), reversed) << row.szB << " / " << row.szA;
    }
}

TEST(NaturalOrderTest, SortsAListIntoOneOrderWhateverItsOrderBefore)
{
    const std::vector<std::string> arrExpected = {
        "", "-1", "0", "00", "01", "1", "2", "10", "A", "a", "a0", "a01", "a1", "a1b", "a2", "a10", "a_1",
    };
    std::vector<std::string> arrNames = arrExpected;
    std::reverse(arrNames.begin(), arrNames.end());
    for (int nTurn = 0; nTurn < 3; ++nTurn) {
        std::rotate(arrNames.begin(), arrNames.begin() + 5, arrNames.end());
        std::vector<std::string> arrSorted = arrNames;
        std::sort(arrSorted.begin(), arrSorted.end(), NaturalLess);
        EXPECT_EQ(arrSorted, arrExpected);
    }
    // A strict order: transitive over every triple, so std::sort may rely on it.
    for (const std::string& a : arrExpected) {
        for (const std::string& b : arrExpected) {
            for (const std::string& c : arrExpected) {
                if (NaturalLess(a, b) && NaturalLess(b, c)) {
                    EXPECT_TRUE(NaturalLess(a, c)) << a << " < " << b << " < " << c;
                }
            }
        }
    }
}

} // namespace
} // namespace quillon
