// A run's progress in pages, without windows: event sequences as the run tells them, and the
// done and total counts after each.
#include "ui/panel/RunProgress.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace quillon {
namespace {

// One call made on CRunProgress and the Done and Total it must report afterwards; the loop below
// picks OnPages or OnFileDone by eKind.
struct SEvent {
    enum EKind { Pages, FileDone } eKind;
    int index;
    int nDone; // Pages only
    int nPages;
    // The expected counts are 64-bit because a run's sums can pass INT_MAX: two files of INT_MAX
    // pages make a total of 2 * INT_MAX.
    std::int64_t nExpectedDone;
    std::int64_t nExpectedTotal;
};

SEvent Pages(int index, int nDone, int nPages, std::int64_t nDoneAfter, std::int64_t nTotalAfter)
{
    return {SEvent::Pages, index, nDone, nPages, nDoneAfter, nTotalAfter};
}

// A FileDone step carries no pages-done count, so nDone is 0; nPages is the page count the file's
// report tells, 0 when it tells none.
SEvent FileDone(int index, int nPages, std::int64_t nDoneAfter, std::int64_t nTotalAfter)
{
    return {SEvent::FileDone, index, 0, nPages, nDoneAfter, nTotalAfter};
}

// Each case starts a run of nFiles units and checks both counts after every step. The second case
// traced: Start(2) gives 0 of 2; Pages(0, 1, 10) swaps file 0's unit for its 10 pages, giving 1 of
// 11; Pages(0, 5, 10) gives 5 of 11; FileDone(0, 10) gives 10 of 11; FileDone(1, 0) counts file
// 1's unit, giving 11 of 11.
TEST(RunProgressTest, CountsTheRunsPagesAndNeverRunsBackwards)
{
    // In the bounds case, Pages(0, 9, 4) holds done to the 4 pages told, and Pages(0, -2, -5) then
    // leaves 4 of 4 unchanged; in the case before it, Pages(0, 6, 8) after 10 pages were told
    // raises done to 6 but keeps the total at 10.
    const struct {
        const char* szCase;
        std::size_t nFiles;
        std::vector<SEvent> arrEvents;
    } arrCases[] = {
        {"files without pages told count one each, done whatever became of them",
         3,
         {FileDone(0, 0, 1, 3), FileDone(1, 0, 2, 3), FileDone(2, 0, 3, 3)}},
        {"a file's pages replace its unit once told",
         2,
         {Pages(0, 1, 10, 1, 11), Pages(0, 5, 10, 5, 11), FileDone(0, 10, 10, 11), FileDone(1, 0, 11, 11)}},
        {"a converted file's report tells pages that no progress told",
         2,
         {FileDone(0, 12, 12, 13), Pages(1, 2, 4, 14, 16), FileDone(1, 4, 16, 16)}},
        // The run sums a split document's page ranges: the ranges' pages done, of the whole span.
        {"a split document, its ranges' pages summed",
         3,
         {FileDone(0, 3, 3, 5), Pages(1, 40, 200, 43, 204), Pages(1, 95, 200, 98, 204),
          Pages(1, 200, 200, 203, 204), FileDone(1, 200, 203, 204), FileDone(2, 0, 204, 204)}},
        {"a failed or stopped file is done with all its units",
         3,
         {Pages(0, 3, 10, 3, 12), FileDone(0, 0, 10, 12), FileDone(1, 0, 11, 12), FileDone(2, 0, 12, 12)}},
        {"fewer pages told later take nothing back",
         1,
         {Pages(0, 5, 10, 5, 10), Pages(0, 3, 10, 5, 10), Pages(0, 6, 8, 6, 10), FileDone(0, 8, 10, 10)}},
        {"more pages done than told, or negative counts, stay in bounds",
         1,
         {Pages(0, 9, 4, 4, 4), Pages(0, -2, -5, 4, 4)}},
        {"an entry outside the run changes nothing",
         2,
         {Pages(2, 1, 5, 0, 2), Pages(-1, 1, 5, 0, 2), FileDone(7, 3, 0, 2), FileDone(-1, 3, 0, 2)}},
        {"documents of the most pages an int holds add up without overflow",
         2,
         {Pages(0, INT_MAX, INT_MAX, INT_MAX, std::int64_t{INT_MAX} + 1),
          FileDone(1, INT_MAX, 2 * std::int64_t{INT_MAX}, 2 * std::int64_t{INT_MAX})}},
    };
    // Each case gets a fresh CRunProgress, so no case sees another's counts; right after Start,
    // the total is one unit per file and nothing is done.
    for (const auto& c : arrCases) {
        CRunProgress progress;
        progress.Start(c.nFiles);
        EXPECT_EQ(progress.Done(), 0) << c.szCase;
        EXPECT_EQ(progress.Total(), static_cast<std::int64_t>(c.nFiles)) << c.szCase;
        for (std::size_t i = 0; i < c.arrEvents.size(); ++i) {
            const SEvent& event = c.arrEvents[i];
            if (event.eKind == SEvent::Pages) {
                progress.OnPages(event.index, event.nDone, event.nPages);
            } else {
                progress.OnFileDone(event.index, event.nPages);
            }
            EXPECT_EQ(progress.Done(), event.nExpectedDone) << c.szCase << ", event " << i;
            EXPECT_EQ(progress.Total(), event.nExpectedTotal) << c.szCase << ", event " << i;
        }
    }
}

// Start resets both counts and the run's size: after Start(1), index 1 lies outside the run, so
// its pages change nothing even though the earlier run had that entry.
TEST(RunProgressTest, ANewRunStartsFromNothing)
{
    CRunProgress progress;
    progress.Start(2);
    progress.OnPages(0, 4, 8);
    progress.OnFileDone(1, 3);
    progress.Start(1);
    EXPECT_EQ(progress.Done(), 0);
    EXPECT_EQ(progress.Total(), 1);
    progress.OnPages(1, 1, 5);
    EXPECT_EQ(progress.Total(), 1) << "the last run's second entry is not in this one";
}

} // namespace
} // namespace quillon
