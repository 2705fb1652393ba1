// Stopping a run, and starting one while a stopped worker still finishes its file.
#include "engine/run/ConvertRun.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace quillon::test {
namespace {

// Converts nothing; blocks in one chosen file until released, and records the files asked for.
class CGatedConverter : public IFileConverter {
public:
    // The gated file is matched by exact path string, and every other path passes straight
    // through.
    explicit CGatedConverter(std::string gatedFile) : m_strGatedFile(std::move(gatedFile)) {}

    // Each call records its path and adds to the active count under one mutex, so Calls and
    // MaxActive always see a consistent state. For the gated path, it announces entry and then
    // sleeps until Release. The options and the progress callback are ignored, and every call ends
    // as Converted.
    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions&, const PageProgress&) override
    {
        const std::string& pdfPath = job.strPdfPath;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_arrCalls.push_back(pdfPath);
        // The count rises before any wait. A second worker entering while the gated one sleeps
        // would push the maximum to 2, so MaxActive staying 1 is how the tests show two runs never
        // convert at once.
        m_nMaxActive = std::max(m_nMaxActive, ++m_nActive);
        if (pdfPath == m_strGatedFile) {
            m_bEntered = true;
            m_changed.notify_all();
            // wait gives up the mutex while asleep, which lets WaitUntilEntered, Release and Calls
            // proceed. The predicate also covers a Release that came before this wait began.
            m_changed.wait(lock, [this] { return m_bReleased; });
        }
        // The count drops only after the wait, so the gated call counts as active for its whole
        // stay.
        --m_nActive;
        return {EFileResult::Converted, 1};
    }

    // Front end side: waits until the gated file is being converted.
    void WaitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Returns at once if the gated file was entered before this call.
        m_changed.wait(lock, [this] { return m_bEntered; });
    }

    void Release()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The flag never resets: once it is released, later calls for the gated path pass straight
        // through.
        m_bReleased = true;
        m_changed.notify_all();
    }

    std::vector<std::string> Calls()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrCalls;
    }

    int MaxActive()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_nMaxActive;
    }

private:
    std::string m_strGatedFile;
    std::mutex m_mutex;
    // One condition variable serves both the entered and the released conditions, so each change
    // wakes all waiters and each one rechecks its own flag.
    std::condition_variable m_changed;
    bool m_bEntered = false;
    bool m_bReleased = false;
    int m_nActive = 0;
    int m_nMaxActive = 0;
    std::vector<std::string> m_arrCalls;
};

// The user presses Stop while the gated file is being converted.
void StopDuringGatedFile(CRecordingHost& host, CGatedConverter& converter, CConvertRun& run)
{
    // The order matters. Stop lands only once the worker is inside the gated file, and Release
    // comes after it, so the stopped worker still has that file to finish. The hook runs during
    // OnStartConvert, and it captures the test's locals by reference.
    host.m_onWaiting = [&] {
        converter.WaitUntilEntered();
        run.OnStopConvert();
        converter.Release();
    };
}

// Builds n paths, /docs/f1.pdf through /docs/fn.pdf, and n of 0 gives an empty list. The files
// need not exist, because the gated converter never opens them.
std::vector<std::string> Files(int n)
{
    std::vector<std::string> files;
    for (int i = 1; i <= n; ++i) {
        files.push_back("/docs/f" + std::to_string(i) + ".pdf");
    }
    return files;
}

// Stopping in file 2 of 5 lets that file finish and count. The result is two calls and two
// converted, and the run ends early with three files untouched.
TEST(ConvertRunStop, StopDuringSecondOfFiveFinishesItAndTouchesNoMore)
{
    CRecordingHost host;
    CGatedConverter converter("/docs/f2.pdf");
    CConvertRun run(host, converter);
    StopDuringGatedFile(host, converter, run);
    const SRunSummary summary = run.OnStartConvert(Files(5), ConversionOptions());

    EXPECT_EQ(converter.Calls(), (std::vector<std::string>{"/docs/f1.pdf", "/docs/f2.pdf"}));
    // Stop's unlock and status events come before file 2's progress, because the worker reports 2
    // of 5 (40%) only after Release.
    const std::vector<std::string> expected = {
        "buttons:off", "converting:1", "status:Converting.....", "status:File 1 of 5, 20%",
        "buttons:on",  "converting:0", "status:Convert Stopped", "status:File 2 of 5, 40%",
    };
    EXPECT_EQ(host.Events(), expected);
    EXPECT_TRUE(summary.bEndedEarly);
    EXPECT_EQ(summary.nConverted, 2);
}

// When the stopped file is the last one, nothing is left out. The run reports Finished rather than
// ended early, and it explores the folder of the files.
TEST(ConvertRunStop, StopDuringLastFileEndsAsFinished)
{
    CRecordingHost host;
    CGatedConverter converter("/docs/f3.pdf");
    CConvertRun run(host, converter);
    StopDuringGatedFile(host, converter, run);
    ConversionOptions options;
    const SRunSummary summary = run.OnStartConvert(Files(3), options);

    const std::vector<std::string> events = host.Events();
    // Only the last five events are compared.
    const std::vector<std::string> tail(events.end() - 5, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"status:File 3 of 3, 100%", "buttons:on", "converting:0",
                                              "status:Convert Finished", "explore:/docs/"}));
    EXPECT_FALSE(summary.bEndedEarly);
}

// A second start, made while the stopped worker still sits in f1, waits for it. f2 is never asked
// for, other.pdf is converted alone, and its single output is opened.
TEST(ConvertRunStop, StartWaitsForAStoppedWorkerToFinish)
{
    CRecordingHost host;
    CGatedConverter converter("/docs/f1.pdf");
    CConvertRun run(host, converter);
    SRunSummary second;
    host.m_onWaiting = [&] {
        converter.WaitUntilEntered();
        run.OnStopConvert();
        // Start again while the first worker is still inside its file; it is let go only later.
        std::thread release([&] { converter.Release(); });
        second = run.OnStartConvert({"/docs/other.pdf"}, ConversionOptions());
        // Joined inside the hook, so the release thread ends before the hook returns.
        release.join();
    };
    const SRunSummary first = run.OnStartConvert(Files(2), ConversionOptions());

    EXPECT_EQ(converter.MaxActive(), 1);
    EXPECT_EQ(converter.Calls(), (std::vector<std::string>{"/docs/f1.pdf", "/docs/other.pdf"}));
    EXPECT_TRUE(first.bEndedEarly);
    EXPECT_EQ(second.nConverted, 1);
    EXPECT_EQ(host.EventsStartingWith("open:"), (std::vector<std::string>{"open:/docs/other.txt"}));
}

// While the second start waits, a third start returns a summary with no files. Only second.pdf is
// converted and opened.
TEST(ConvertRunStop, AFurtherStartWhileOneWaitsDoesNothing)
{
    CRecordingHost host;
    CGatedConverter converter("/docs/f1.pdf");
    CConvertRun run(host, converter);
    SRunSummary second;
    SRunSummary third;
    host.m_onWaiting = [&] {
        converter.WaitUntilEntered();
        run.OnStopConvert();
        // The inner hook replaces this one, so it is what runs when the second start begins to
        // wait.
        host.m_onWaiting = [&] {
            // The stopped worker may end now; the second start has not yet seen it end.
            converter.Release();
            third = run.OnStartConvert({"/docs/third.pdf"}, ConversionOptions());
        };
        second = run.OnStartConvert({"/docs/second.pdf"}, ConversionOptions());
    };
    run.OnStartConvert(Files(2), ConversionOptions());

    EXPECT_EQ(converter.Calls(), (std::vector<std::string>{"/docs/f1.pdf", "/docs/second.pdf"}));
    EXPECT_EQ(second.nConverted, 1);
    EXPECT_EQ(third.nFiles, 0);
    EXPECT_EQ(host.EventsStartingWith("open:"), (std::vector<std::string>{"open:/docs/second.txt"}));
}

// A Stop made while a start waits cancels that start. Nothing more is converted, and its summary
// ends early with zero converted.
TEST(ConvertRunStop, StopCancelsTheWaitingStart)
{
    CRecordingHost host;
    CGatedConverter converter("/docs/f1.pdf");
    CConvertRun run(host, converter);
    SRunSummary second;
    host.m_onWaiting = [&] {
        converter.WaitUntilEntered();
        run.OnStopConvert();
        host.m_onWaiting = [&] {
            run.OnStopConvert();
            converter.Release();
        };
        second = run.OnStartConvert({"/docs/second.pdf"}, ConversionOptions());
    };
    run.OnStartConvert(Files(2), ConversionOptions());

    EXPECT_EQ(converter.Calls(), std::vector<std::string>{"/docs/f1.pdf"});
    EXPECT_EQ(second.nConverted, 0);
    EXPECT_TRUE(second.bEndedEarly);
    // The stopped state stays: nothing locks the panel again after the second Stop.
    const std::vector<std::string> events = host.Events();
    const std::vector<std::string> tail(events.end() - 4, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"buttons:on", "converting:0", "status:Convert Stopped",
                                              "status:File 1 of 2, 50%"}));
}

// After a waiting start is cancelled, yet another start still waits for the stopped worker. It
// then converts its own file without ever overlapping that worker.
TEST(ConvertRunStop, AStartAfterACancelledOneWaitsAndRuns)
{
    CRecordingHost host;
    CGatedConverter converter("/docs/f1.pdf");
    CConvertRun run(host, converter);
    SRunSummary third;
    host.m_onWaiting = [&] {
        converter.WaitUntilEntered();
        run.OnStopConvert();
        host.m_onWaiting = [&] {
            run.OnStopConvert();
            // The innermost hook only releases f1, which lets the third start proceed.
            host.m_onWaiting = [&] { converter.Release(); };
            third = run.OnStartConvert({"/docs/third.pdf"}, ConversionOptions());
        };
        run.OnStartConvert({"/docs/second.pdf"}, ConversionOptions());
    };
    run.OnStartConvert(Files(2), ConversionOptions());

    EXPECT_EQ(converter.Calls(), (std::vector<std::string>{"/docs/f1.pdf", "/docs/third.pdf"}));
    EXPECT_EQ(converter.MaxActive(), 1);
    EXPECT_EQ(third.nConverted, 1);
}

// Stop with no run under way still unlocks the panel and shows Convert Stopped.
TEST(ConvertRunStop, StopWithoutRunUnlocksAndSaysStopped)
{
    CRecordingHost host;
    CGatedConverter converter("");
    CConvertRun run(host, converter);
    run.OnStopConvert();
    EXPECT_EQ(host.Events(),
              (std::vector<std::string>{"buttons:on", "converting:0", "status:Convert Stopped"}));
}

} // namespace
} // namespace quillon::test
