// A run converting in several lanes: reported in list order whatever order the lanes finish
// in, never more than twice the lanes ahead, and files converted ahead of a stop or of the
// page-range end discarded with the old outputs untouched.
#include "ScriptedLanes.h"
#include "engine/run/Messages.h"
#include "engine/run/RunRules.h"

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>

namespace quillon::test {
namespace {

TEST_F(ConvertRunLanesTest, LanesFinishingOutOfOrderAreReportedInListOrder)
{
    m_options.m_nParallelConversions = 3;
    const std::vector<std::string> files = Files(4);
    m_script.SetOutcome(files[1], EFileResult::NotValidPdf);
    m_script.SetOutcome(files[2], EFileResult::CopyNotAllowed);
    // The first file finishes last, the third before the second.
    m_script.Hold(files[0]);
    m_script.Hold(files[1]);
    m_host.m_onWaiting = [&] {
        m_script.WaitUntilFinished({files[2], files[3]});
        m_script.Release(files[1]);
        m_script.WaitUntilFinished({files[1]});
        m_script.Release(files[0]);
    };
    const SRunSummary summary = Run(files);

    const std::vector<std::string> expected = {
        "buttons:off",
        "converting:1",
        "status:Converting.....",
        "status:File 1 of 4, 25%",
        std::string("message:") + kMsgNotValidPdf,
        std::string("message:") + kMsgCopyNotAllowed,
        "status:File 4 of 4, 100%",
        "buttons:on",
        "converting:0",
        "status:Convert Finished",
        "explore:" + m_dir.Path(),
    };
    EXPECT_EQ(m_host.Events(), expected);
    EXPECT_EQ(m_host.MessageFiles(), (std::vector<std::string>{files[1], files[2]}));
    EXPECT_EQ(summary.nConverted, 2);
    EXPECT_EQ(ReadWholeFile(Output(1)), "new " + files[0]);
    EXPECT_EQ(ReadWholeFile(Output(4)), "new " + files[3]);
    EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
}

TEST_F(ConvertRunLanesTest, AMessageHoldsTheReportingWhileTheLanesWorkAtMostTwiceTheirNumberAhead)
{
    const std::vector<std::string> files = Files(10);
    m_script.SetOutcome(files[0], EFileResult::NotValidPdf);
    std::vector<std::string> startedWhileShown;
    m_host.m_onMessage = [&](const std::string& pdfPath) {
        if (pdfPath == files[0]) {
            // Two lanes: the four files after the one reported are converted, no more.
            m_script.WaitUntilFinished({files[1], files[2], files[3], files[4]});
            startedWhileShown = m_script.Started();
        }
    };
    const SRunSummary summary = Run(files);

    EXPECT_EQ(std::set<std::string>(startedWhileShown.begin(), startedWhileShown.end()),
              std::set<std::string>(files.begin(), files.begin() + 5));
    EXPECT_EQ(summary.nConverted, 9);
    EXPECT_EQ(m_host.EventsStartingWith("status:File").back(), "status:File 10 of 10, 100%");
}

// The user presses Stop, or the page range ends the run, while the first file is in work and
// the next four are converted ahead: they keep their old outputs, and no part file is left.
TEST_F(ConvertRunLanesTest, FilesConvertedAheadOfTheRunsEndAreDiscarded)
{
    for (const bool bPageRangeEnds : {false, true}) {
        SCOPED_TRACE(bPageRangeEnds ? "page range ends the run" : "stop");
        CRecordingHost host;
        CScript script;
        CConverterLanes lanes([&] { return std::make_unique<CScriptLane>(script); }, 8);
        CConvertRun run(host, lanes);
        const std::vector<std::string> files = Files(6);
        for (int n = 1; n <= 6; ++n) {
            WriteWholeFile(Output(n), "old");
        }
        ConversionOptions options = m_options;
        if (bPageRangeEnds) {
            options.m_nPageRange = 1;
            script.SetOutcome(files[0], EFileResult::EmptyPageRange);
        }
        script.Hold(files[0]);
        host.m_onWaiting = [&] {
            script.WaitUntilFinished({files[1], files[2], files[3], files[4]});
            // The file in work's and those of the four converted ahead.
            EXPECT_EQ(PartFilesIn(m_dir.Path()).size(), 5u);
            if (!bPageRangeEnds) {
                run.OnStopConvert();
            }
            script.Release(files[0]);
        };
        const SRunSummary summary = run.OnStartConvert(files, options);

        EXPECT_TRUE(summary.bEndedEarly);
        EXPECT_EQ(ReadWholeFile(Output(1)), bPageRangeEnds ? "old" : "new " + files[0]);
        for (int n = 2; n <= 6; ++n) {
            EXPECT_EQ(ReadWholeFile(Output(n)), "old") << n;
        }
        EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
        EXPECT_EQ(host.EventsStartingWith("status:File"),
                  bPageRangeEnds ? std::vector<std::string>()
                                 : std::vector<std::string>{"status:File 1 of 6, 16%"});
    }
}

// Ctrl+C while a file is in work and the next ones are converted ahead, before and after the
// first file's output took its name: once the abort is through, each file has its line, which
// says what became of its output, no other output is replaced, no part file is left, and no
// lane has started anything more.
TEST_F(ConvertRunLanesTest, AnAbortedRunTellsEveryFileWhatBecameOfItsOutput)
{
    for (const int nDoneFirst : {0, 1}) {
        SCOPED_TRACE(nDoneFirst);
        CRecordingHost host;
        CScript script;
        CConverterLanes lanes([&] { return std::make_unique<CScriptLane>(script); }, 8);
        CConvertRun run(host, lanes);
        const std::vector<std::string> files = Files(6);
        for (int n = 1; n <= 6; ++n) {
            WriteWholeFile(Output(n), "old");
        }
        const std::string inWork = files[static_cast<std::size_t>(nDoneFirst)];
        script.Hold(inWork);
        bool bAllTold = false;
        std::vector<std::string> reports;
        std::vector<std::string> parts;
        std::size_t nStarted = 0;
        host.m_onWaiting = [&] {
            script.WaitUntilFinished({files[static_cast<std::size_t>(nDoneFirst) + 1],
                                      files[static_cast<std::size_t>(nDoneFirst) + 4]});
            while (host.Reports().size() < static_cast<std::size_t>(nDoneFirst)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            run.AbortRun();
            bAllTold = run.WaitForAbortedRun(std::chrono::seconds(30));
            reports = host.Reports();
            parts = PartFilesIn(m_dir.Path());
            nStarted = script.Started().size();
        };
        run.OnStartConvert(files, m_options);

        EXPECT_TRUE(bAllTold);
        ASSERT_EQ(reports.size(), 6u);
        for (int n = 0; n < 6; ++n) {
            const std::string stopped = std::to_string(n) + " Not converted (run stopped)";
            EXPECT_EQ(reports[static_cast<std::size_t>(n)] == stopped, n >= nDoneFirst) << reports[n];
            EXPECT_EQ(ReadWholeFile(Output(n + 1)), n < nDoneFirst ? "new " + files[n] : "old");
        }
        EXPECT_EQ(parts, std::vector<std::string>());
        EXPECT_EQ(script.Started().size(), nStarted);
    }
}

TEST_F(ConvertRunLanesTest, OutputsThatCannotTakeAPartFileAreWrittenInPlaceAtTheirTurn)
{
    // A link is written through, as a program writing the file itself would.
    m_options.m_nParallelConversions = 3;
    const std::string target = WriteWholeFile(m_dir.File("target.txt"), "old");
    std::filesystem::create_symlink(target, Output(2));
    const std::vector<std::string> files = Files(3);
    m_script.Hold(files[0]);
    m_host.m_onWaiting = [&] {
        m_script.WaitUntilFinished({files[2]});
        const std::vector<std::string> started = m_script.Started();
        EXPECT_EQ(std::count(started.begin(), started.end(), files[1]), 0) << "the link waits for its turn";
        m_script.Release(files[0]);
    };
    EXPECT_EQ(Run(files).nConverted, 3);

    EXPECT_TRUE(std::filesystem::is_symlink(Output(2)));
    EXPECT_EQ(ReadWholeFile(target), "new " + files[1]);
    for (const SConvertJob& job : m_script.Jobs()) {
        EXPECT_EQ(job.strWritePath == job.strOutputPath, job.strPdfPath == files[1]) << job.strWritePath;
    }
}

// Fails every file with a thousand texts of the engine, as a badly damaged file gives.
class CWordyLane : public IFileConverter {
public:
    SFileOutcome ConvertFile(const SConvertJob&, const ConversionOptions&, const PageProgress&) override
    {
        return {EFileResult::NotValidPdf, 0, 0, std::vector<std::string>(1000, std::string(100, 'x'))};
    }
};

// A run of many thousand files must not keep each file's outcome, texts and paths once the
// run has taken it: the lanes' memory stays that of the files in work.
// A rerun with most outputs up to date: the lanes check them far ahead of the reporting, which
// takes them in bursts, and still every file is reported once, in order, and only the changed
// ones, here and in a row longer than the lanes' reach, are converted.
TEST_F(ConvertRunLanesTest, ARerunConvertsOnlyTheChangedFilesAndReportsEveryOne)
{
    m_options.m_nSkipUpToDate = 0;
    const std::vector<std::string> files = Files(700);
    for (const std::string& file : files) {
        WriteWholeFile(file, "%PDF-1.4 " + file);
    }
    ASSERT_EQ(Run(files).nConverted, 700);
    std::set<std::string> changed;
    for (const int index : {0, 299, 300, 301, 302, 303, 304, 305, 306, 699}) {
        const std::string& file = files[static_cast<std::size_t>(index)];
        WriteWholeFile(file, "%PDF-1.4 changed " + file);
        changed.insert(file);
    }
    const std::size_t nStartedBefore = m_script.Started().size();
    const SRunSummary summary = Run(files);

    const std::vector<std::string> started = m_script.Started();
    EXPECT_EQ(
        std::set<std::string>(started.begin() + static_cast<std::ptrdiff_t>(nStartedBefore), started.end()),
        changed);
    EXPECT_EQ(summary.nConverted, 10);
    EXPECT_EQ(summary.nUpToDate, 690);
    EXPECT_EQ(m_host.EventsStartingWith("status:File").back(), "status:File 700 of 700, 100%");
    EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
}

TEST_F(ConvertRunLanesTest, TheLanesKeepNothingOfAFileTheRunHasTaken)
{
    const auto heapInUse = [] { return mallinfo2().uordblks; };
    if (heapInUse() == 0) {
        GTEST_SKIP() << "the allocator tells nothing of its use here";
    }
    CWordyLane lane;
    CConverterLanes lanes(lane);
    const std::vector<std::string> files = Files(200);
    CLaneScheduler scheduler(lanes, 1, files, m_options);
    ASSERT_TRUE(scheduler.WaitFor(0, {}));
    const std::size_t nFirst = heapInUse();
    for (int index = 1; index < 200; ++index) {
        ASSERT_TRUE(scheduler.WaitFor(index, {}));
    }
    // Some 140 KB a file: kept, the 199 files would hold over 25 MB.
    EXPECT_LT(heapInUse(), nFirst + 2 * 1024 * 1024);
}

} // namespace
} // namespace quillon::test
