// The live progress line's words: files, pages of the file in work, speed and time left.
#include "cli/ProgressLine.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

TEST(ProgressLine, TellsWhatIsKnownSoFar)
{
    struct SCase {
        SProgressFigures figures;
        std::string strText;
    };
    const SCase cases[] = {
        {{0, 40, 0, 0, 0, 0}, "0 of 40 files"},
        {{0, 40, 0, 0, 0, 2.5}, "0 of 40 files"},
        // 3.15 of 40 files in 10 s: 117 s for the other 36.85.
        {{3, 40, 120, 800, 500, 10}, "3 of 40 files, page 120 of 800, 50.0 pages/s, 1:57 left"},
        {{1, 2, 0, 0, 0, 4}, "1 of 2 files, 0:04 left"},
        {{0, 1, 200, 800, 200, 30}, "0 of 1 files, page 200 of 800, 6.7 pages/s, 1:30 left"},
        {{1, 100, 0, 0, 10, 60}, "1 of 100 files, 0.2 pages/s, 1:39:00 left"},
        {{5, 5, 0, 0, 100, 20}, "5 of 5 files, 5.0 pages/s"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(ProgressLineText(c.figures), c.strText);
    }
}

} // namespace
} // namespace quillon::test
