/*
 * Tests two recording test doubles. CRecordingMessageBox stores the text, buttons and icon of each
 * Show call. It answers Yes to a YesNo box until SetYesNoAnswer changes that, and answers Ok to an
 * Ok box. CRecordingShell stores each call as a "kind:argument" string and returns whatever
 * SetSucceeds last chose. Both keep their records in call order, and a Show made on another thread
 * can be read once that thread is joined.
 */
#include "ui/support/RecordingMessageBox.h"
#include "ui/support/RecordingShell.h"

#include <gtest/gtest.h>

#include <thread>

namespace quillon {
namespace {

using test::CRecordingMessageBox;
using test::CRecordingShell;
using test::SRecordedMessage;

TEST(RecordingMessageBox, RecordsEachBoxInOrderAndAnswersAsChosen)
{
    CRecordingMessageBox boxes;
    // With nothing set, a YesNo box answers Yes; SetYesNoAnswer changes the answer for later calls
    // only.
    EXPECT_EQ(boxes.Show("first", EMessageButtons::YesNo, EMessageIcon::Question), EMessageAnswer::Yes);
    boxes.SetYesNoAnswer(EMessageAnswer::No);
    EXPECT_EQ(boxes.Show("second", EMessageButtons::YesNo, EMessageIcon::Warning), EMessageAnswer::No);
    // An Ok box still answers Ok after the YesNo answer was set to No, so the setting only affects
    // YesNo boxes.
    EXPECT_EQ(boxes.Show("third", EMessageButtons::Ok, EMessageIcon::Error), EMessageAnswer::Ok);

    const std::vector<SRecordedMessage> arrExpected = {
        {"first", EMessageButtons::YesNo, EMessageIcon::Question},
        {"second", EMessageButtons::YesNo, EMessageIcon::Warning},
        {"third", EMessageButtons::Ok, EMessageIcon::Error},
    };
    // The comparison uses SRecordedMessage's operator==, so order, text, buttons and icon must all
    // match.
    EXPECT_EQ(boxes.Messages(), arrExpected);
}

TEST(RecordingMessageBox, RecordsCallsFromAWorkerThread)
{
    CRecordingMessageBox boxes;
    EMessageAnswer answer = EMessageAnswer::No;
    std::thread worker(
        [&] { answer = boxes.Show("from worker", EMessageButtons::Ok, EMessageIcon::Information); });
    // The test joins before reading answer and Messages, so the worker's write and its record are
    // both complete when they are checked.
    worker.join();

    EXPECT_EQ(answer, EMessageAnswer::Ok);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].strText, "from worker");
}

TEST(RecordingShell, RecordsEachCallWithItsKind)
{
    CRecordingShell shell;
    // The argument is kept exactly as given, including the space here and the trailing slash
    // below, after a prefix that names the call: open, explore or url.
    shell.Open("/data/a b.txt");
    shell.ShowFolder("/data/out/");
    shell.OpenUrl("mailto:help@example.com");
    shell.Open("/data/c.htm");

    const QStringList arrExpected = {"open:/data/a b.txt", "explore:/data/out/",
                                     "url:mailto:help@example.com", "open:/data/c.htm"};
    EXPECT_EQ(shell.Calls(), arrExpected);
}

TEST(RecordingShell, ReportsTheChosenResult)
{
    CRecordingShell shell;
    EXPECT_TRUE(shell.Open("/data/a.txt"));
    // From here on every kind of call returns false, but each is still recorded: one call before
    // this line plus three after makes 4.
    shell.SetSucceeds(false);
    EXPECT_FALSE(shell.Open("/data/a.txt"));
    EXPECT_FALSE(shell.ShowFolder("/data/"));
    EXPECT_FALSE(shell.OpenUrl("https://example.com/"));
    EXPECT_EQ(shell.Calls().size(), 4);
}

} // namespace
} // namespace quillon
