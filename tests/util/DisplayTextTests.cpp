// Numbers and times as the list and the summary show them.
#include "util/DisplayText.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// The last row is the largest std::uint64_t, 2^64 - 1, whose twenty digits must come out as seven
// groups.
TEST(DisplayTextTest, GroupsDigitsInThrees)
{
    const struct {
        std::uint64_t nValue;
        const char* szText;
    } arrCases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {18446744073709551615ULL, "18,446,744,073,709,551,615"},
    };
    for (const auto& row : arrCases) {
        EXPECT_EQ(GroupThousands(row.nValue), row.szText);
    }
}

TEST(DisplayTextTest, FileTimeIsTimeThenMonthDayYearOrEmpty)
{
    std::tm time{};
    time.tm_year = 2008 - 1900;
    // std::tm counts months from 0 and years from 1900, so month 4 shows as 05 and the year as
    // 2008.
    time.tm_mon = 4;
    time.tm_mday = 21;
    time.tm_hour = 14;
    time.tm_min = 3;
    time.tm_sec = 7;
    EXPECT_EQ(FormatFileTime(time), "14:03:07 05/21/2008");
    // Hour 0, month 11 and day 1 check zero padding: they show as 00, 12 and 01.
    time.tm_hour = 0;
    time.tm_mon = 11;
    time.tm_mday = 1;
    EXPECT_EQ(FormatFileTime(time), "00:03:07 12/01/2008");
    // No time at all gives an empty text, not a placeholder.
    EXPECT_EQ(FormatFileTime(std::nullopt), "");
}

} // namespace
} // namespace quillon
