// How many files a run converts at once, from the option and the machine's processors.
#include "engine/run/RunRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <thread>

namespace quillon::test {
namespace {

TEST(RunRules, ParallelConversionsTakesTheOptionOrOnePerProcessor)
{
    const int nAutomatic = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 64);
    struct SCase {
        int nOption;
        int nExpected;
    };
    const SCase cases[] = {
        {0, nAutomatic},
        {1, 1},
        {2, 2},
        {37, 37},
        {64, 64},
        {65, nAutomatic},
        {-1, nAutomatic},
        {INT_MAX, nAutomatic},
        {INT_MIN, nAutomatic},
    };
    for (const SCase& c : cases) {
        ConversionOptions options;
        options.m_nParallelConversions = c.nOption;
        EXPECT_EQ(ParallelConversions(options), c.nExpected) << c.nOption;
    }
    EXPECT_EQ(ParallelConversions(ConversionOptions()), nAutomatic) << "a first start";
}

} // namespace
} // namespace quillon::test
