// A run converting in several lanes: reported in list order whatever order the lanes finish
// in, never more than twice the lanes ahead, and files converted ahead of a stop or of the
// page-range end discarded with the old outputs untouched.
#include "engine/run/ConvertRun.h"
#include "engine/run/LaneScheduler.h"
#include "engine/run/Messages.h"
#include "engine/run/OptionTable.h"
#include "engine/run/OutputRecord.h"
#include "engine/run/RunRules.h"
#include "support/RecordingHost.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace quillon::test {
namespace {

// What every lane converts by: each file's outcome and page count, files held until released,
// and a record of the files started and finished. A converted file's output holds "new <pdf>",
// a part of a split one "<part>/<parts> ".
class CScript {
public:
    void SetOutcome(const std::string& pdfPath, EFileResult eResult) { m_outcomes[pdfPath] = eResult; }
    void SetPages(const std::string& pdfPath, int nPages) { m_pages[pdfPath] = nPages; }
    // A part that fails with the outcome.
    void SetPartOutcome(int nPart, EFileResult eResult) { m_partOutcomes[nPart] = eResult; }
    // A file that writes "half" of its output before it is held, and fails, as a helper that
    // crashes does.
    void SetWritesBeforeFailing(const std::string& pdfPath) { m_writesBeforeFailing.insert(pdfPath); }

    int CountPages(const std::string& pdfPath) const
    {
        const auto found = m_pages.find(pdfPath);
        return found != m_pages.end() ? found->second : 0;
    }

    void Hold(const std::string& pdfPath)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_held.insert(pdfPath);
    }

    void Release(const std::string& pdfPath)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_held.erase(pdfPath);
        m_changed.notify_all();
    }

    // Waits until every one of the files has finished.
    void WaitUntilFinished(const std::vector<std::string>& files)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] {
            return std::all_of(files.begin(), files.end(),
                               [&](const std::string& f) { return m_finished.count(f); });
        });
    }

    void WaitUntilStarted(const std::string& pdfPath)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock,
                       [&] { return std::count(m_arrStarted.begin(), m_arrStarted.end(), pdfPath) > 0; });
    }

    std::vector<std::string> Started()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrStarted;
    }

    std::vector<SConvertJob> Jobs()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrJobs;
    }

    SFileOutcome Convert(const SConvertJob& job, const bool& bAborted)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_arrStarted.push_back(job.strPdfPath);
        m_arrJobs.push_back(job);
        if (m_writesBeforeFailing.count(job.strPdfPath)) {
            WriteFile(job.strWritePath, "half");
        }
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_held.count(job.strPdfPath) || bAborted; });
        const EFileResult eResult = bAborted ? EFileResult::EngineFailed : Outcome(job);
        if (eResult == EFileResult::Converted) {
            WriteFile(job.strWritePath,
                      job.nParts == 1 ? "new " + job.strPdfPath
                                      : std::to_string(job.nPart) + "/" + std::to_string(job.nParts) + " ");
        }
        m_finished.insert(job.strPdfPath);
        m_changed.notify_all();
        return {eResult, 3};
    }

    void Abort(bool& bAborted)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        bAborted = true;
        m_changed.notify_all();
    }

private:
    EFileResult Outcome(const SConvertJob& job) const
    {
        const auto part = m_partOutcomes.find(job.nPart);
        if (job.nParts > 1 && part != m_partOutcomes.end()) {
            return part->second;
        }
        const auto found = m_outcomes.find(job.strPdfPath);
        return found != m_outcomes.end() ? found->second : EFileResult::Converted;
    }

    // Set before the run.
    std::map<std::string, EFileResult> m_outcomes;
    std::map<std::string, int> m_pages;
    std::map<int, EFileResult> m_partOutcomes;
    std::set<std::string> m_writesBeforeFailing;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<std::string> m_held;
    std::set<std::string> m_finished;
    std::vector<std::string> m_arrStarted;
    std::vector<SConvertJob> m_arrJobs;
};

class CScriptLane : public IFileConverter {
public:
    explicit CScriptLane(CScript& script) : m_script(script) {}
    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions&, const PageProgress&) override
    {
        m_bAborted = false;
        return m_script.Convert(job, m_bAborted);
    }
    void Abort() override { m_script.Abort(m_bAborted); }
    int CountPages(const std::string& pdfPath) override { return m_script.CountPages(pdfPath); }

private:
    CScript& m_script;
    bool m_bAborted = false; // guarded by the script's lock
};

// Tells the pages of its part of a document one by one, as a converter that reports progress.
// With bEachPage it waits until the run has told each page to the host; else only the last
// page of the whole document, once its part is through.
class CPagingLane : public IFileConverter {
public:
    CPagingLane(const std::map<std::string, int>& pages, const CRecordingHost& host, bool bEachPage)
        : m_pages(pages), m_host(host), m_bEachPage(bEachPage)
    {
    }

    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions& options,
                             const PageProgress& onPages) override
    {
        const int nPages = CountPages(job.strPdfPath);
        const SPageSpan part = PartOfSpan(ComputePageSpan(options, nPages), job.nPart, job.nParts);
        const int nPartPages = part.nLast - part.nFirst + 1;
        const std::string index =
            std::to_string(std::distance(m_pages.begin(), m_pages.find(job.strPdfPath)));
        for (int nDone = 1; nDone <= nPartPages; ++nDone) {
            onPages(nDone, nPartPages);
            if (m_bEachPage && !m_host.WaitForProgress(index + " " + std::to_string(nDone) + "/" +
                                                       std::to_string(nPartPages))) {
                break;
            }
        }
        if (!m_bEachPage) {
            m_host.WaitForProgress(index + " " + std::to_string(nPages) + "/" + std::to_string(nPages));
        }
        WriteFile(job.strWritePath, "text");
        return {EFileResult::Converted, nPages};
    }

    int CountPages(const std::string& pdfPath) override { return m_pages.at(pdfPath); }

private:
    const std::map<std::string, int>& m_pages; // the run files, in list order
    const CRecordingHost& m_host;
    bool m_bEachPage;
};

// Fails every file with a thousand texts of the engine, as a badly damaged file gives.
class CWordyLane : public IFileConverter {
public:
    SFileOutcome ConvertFile(const SConvertJob&, const ConversionOptions&, const PageProgress&) override
    {
        return {EFileResult::NotValidPdf, 0, 0, std::vector<std::string>(1000, std::string(100, 'x'))};
    }
};

class ConvertRunLanesTest : public testing::Test {
protected:
    ConvertRunLanesTest() { m_options.m_nParallelConversions = 2; }

    // n run files f1.pdf ... in the temporary folder; the PDF files themselves need not exist.
    std::vector<std::string> Files(int n)
    {
        std::vector<std::string> files;
        for (int i = 1; i <= n; ++i) {
            files.push_back(m_dir.File("f" + std::to_string(i) + ".pdf"));
        }
        return files;
    }

    std::string Output(int n) { return m_dir.File("f" + std::to_string(n) + ".txt"); }

    SRunSummary Run(const std::vector<std::string>& files)
    {
        CConvertRun run(m_host, m_lanes);
        m_pRun = &run;
        const SRunSummary summary = run.OnStartConvert(files, m_options);
        m_pRun = nullptr;
        return summary;
    }

    CTempDir m_dir;
    CRecordingHost m_host;
    CScript m_script;
    CConverterLanes m_lanes{[this] { return std::make_unique<CScriptLane>(m_script); }, 8};
    ConversionOptions m_options;
    CConvertRun* m_pRun = nullptr;
};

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
    EXPECT_EQ(ReadFile(Output(1)), "new " + files[0]);
    EXPECT_EQ(ReadFile(Output(4)), "new " + files[3]);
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
            WriteFile(Output(n), "old");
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
        EXPECT_EQ(ReadFile(Output(1)), bPageRangeEnds ? "old" : "new " + files[0]);
        for (int n = 2; n <= 6; ++n) {
            EXPECT_EQ(ReadFile(Output(n)), "old") << n;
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
            WriteFile(Output(n), "old");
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
            EXPECT_EQ(ReadFile(Output(n + 1)), n < nDoneFirst ? "new " + files[n] : "old");
        }
        EXPECT_EQ(parts, std::vector<std::string>());
        EXPECT_EQ(script.Started().size(), nStarted);
    }
}

TEST_F(ConvertRunLanesTest, OutputsThatCannotTakeAPartFileAreWrittenInPlaceAtTheirTurn)
{
    // A link is written through, as a program writing the file itself would.
    m_options.m_nParallelConversions = 3;
    const std::string target = WriteFile(m_dir.File("target.txt"), "old");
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
    EXPECT_EQ(ReadFile(target), "new " + files[1]);
    for (const SConvertJob& job : m_script.Jobs()) {
        EXPECT_EQ(job.strWritePath == job.strOutputPath, job.strPdfPath == files[1]) << job.strWritePath;
    }
}

// Holds a lock on the file as another run holds its part file; -1 when none could be taken.
int HoldLock(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd >= 0 && fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A process id that has ended.
pid_t EndedProcess()
{
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(0);
    }
    waitpid(pid, nullptr, 0);
    return pid;
}

// Part files of other runs, on this machine or another, in this container or another: a run
// removes those no run holds (new names: no lock on them and older than ten seconds; old
// names: their process has ended on this machine) and never touches the others.
TEST_F(ConvertRunLanesTest, ARunRemovesOnlyThePartFilesNoRunHolds)
{
    struct SCase {
        std::string strName;
        bool bLocked;
        int nAge;
        bool bRemoved;
    };
    const SCase cases[] = {
        {".a.txt.otherhost.0123456789abcdef.quillon-part", true, 60, false},
        {".a.txt.otherhost.00000000000000aa.quillon-part", false, 60, true},
        {".a.txt.otherhost.00000000000000bb-1.quillon-part", false, 0, false},
        {".a.txt." + std::to_string(EndedProcess()) + "-0.quillon-part", false, 60, true},
        {".a.txt." + std::to_string(getppid()) + "-0-2.quillon-part", false, 60, false},
        {".a.txt.otherhost.0123456789abcdeg.quillon-part", false, 60, false}, // not a name of ours
        {".a.txt", false, 60, false},
    };
    std::vector<int> locks;
    for (const SCase& c : cases) {
        WriteFile(m_dir.File(c.strName), "theirs");
        if (c.bLocked) {
            locks.push_back(HoldLock(m_dir.File(c.strName)));
            ASSERT_GE(locks.back(), 0);
        }
        SetFileAge(m_dir.File(c.strName), c.nAge);
    }
    EXPECT_EQ(Run(Files(1)).nConverted, 1);

    for (const SCase& c : cases) {
        EXPECT_EQ(ReadFile(m_dir.File(c.strName)), c.bRemoved ? "" : "theirs") << c.strName;
    }
    for (const int fd : locks) {
        close(fd);
    }
}

// Two runs whose part files would have had one name (both process 1 of their containers, or
// this very process id): neither removes, writes nor renames the other's.
TEST_F(ConvertRunLanesTest, ARunLeavesAnotherRunsPartFileOfTheSameOutputAlone)
{
    const std::string oldName = WriteFile(
        m_dir.File(".f1.txt." + std::to_string(getpid()) + "-0.quillon-part"), "another run's text");
    const std::string held = WriteFile(m_dir.File(".f1.txt.otherhost.0123456789abcdef.quillon-part"), "held");
    const int fd = HoldLock(held);
    ASSERT_GE(fd, 0);
    SetFileAge(held, 60);
    EXPECT_EQ(Run(Files(1)).nConverted, 1);
    close(fd);

    EXPECT_EQ(ReadFile(Output(1)), "new " + Files(1)[0]);
    EXPECT_EQ(ReadFile(oldName), "another run's text");
    EXPECT_EQ(ReadFile(held), "held");
    EXPECT_EQ(PartFilesIn(m_dir.Path()).size(), 2u);
}

// As an editor's safe save: the new output takes the old one's mode, and its owner and group
// where the process may give them.
TEST_F(ConvertRunLanesTest, AReplacedOutputKeepsItsModeAndOwner)
{
    const mode_t mask = umask(0);
    umask(mask);
    struct SCase {
        bool bOldOutput;
        mode_t mode;
        uid_t owner; // given to the old output only by a process that may
        mode_t expected;
    };
    const SCase cases[] = {
        {true, 0600, getuid(), 0600},
        {true, 0640, 4321, 0640},
        {false, 0, getuid(), 0666 & ~mask},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bOldOutput ? std::to_string(c.mode) : "no old output");
        std::filesystem::remove(Output(1));
        uid_t expectedOwner = getuid();
        if (c.bOldOutput) {
            WriteFile(Output(1), "old");
            ASSERT_EQ(chmod(Output(1).c_str(), c.mode), 0);
            if (chown(Output(1).c_str(), c.owner, c.owner) == 0) {
                expectedOwner = c.owner;
            }
        }
        EXPECT_EQ(Run(Files(1)).nConverted, 1);
        struct stat info {};
        ASSERT_EQ(stat(Output(1).c_str(), &info), 0);
        EXPECT_EQ(ReadFile(Output(1)), "new " + Files(1)[0]);
        EXPECT_EQ(info.st_mode & 07777, c.expected);
        EXPECT_EQ(info.st_uid, expectedOwner);
    }
}

// The new text of a private output is never readable by others, not even while it is written.
TEST_F(ConvertRunLanesTest, APrivateOutputsPartFileIsPrivateWhileItIsWritten)
{
    const std::vector<std::string> files = Files(1);
    WriteFile(Output(1), "old");
    ASSERT_EQ(chmod(Output(1).c_str(), 0600), 0);
    m_script.Hold(files[0]);
    std::vector<mode_t> modes;
    m_host.m_onWaiting = [&] {
        m_script.WaitUntilStarted(files[0]);
        for (const std::string& path : PartFilesIn(m_dir.Path())) {
            struct stat info {};
            modes.push_back(stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0777);
        }
        m_script.Release(files[0]);
    };
    EXPECT_EQ(Run(files).nConverted, 1);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes.front() & 0077, 0u);
}

// Every output name the file system takes can be written, whole or in page ranges, however long.
TEST_F(ConvertRunLanesTest, AnOutputOfTheLongestNamesIsWritten)
{
    const std::string stem = m_dir.File(std::string(251, 'n'));
    ASSERT_EQ(std::filesystem::path(stem + ".txt").filename().string().size(), 255u);
    WriteFile(stem + ".txt", "a name the file system takes");
    for (const int nPages : {1, 100}) {
        SCOPED_TRACE(std::to_string(nPages) + " pages");
        m_script.SetPages(stem + ".pdf", nPages);
        EXPECT_EQ(Run({stem + ".pdf"}).nConverted, 1);
        EXPECT_EQ(ReadFile(stem + ".txt"), nPages == 1 ? "new " + stem + ".pdf" : "0/2 1/2 ");
        EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
    }
}

// An output that must be written in place (behind a link, or in a folder the user cannot write)
// is cut to nothing when its file fails after the converter began writing it: it never holds
// half a text that a later run would take for up to date. One that failed earlier stays.
TEST_F(ConvertRunLanesTest, AnOutputWrittenInPlaceIsLeftEmptyWhenItsFileFails)
{
    struct SCase {
        bool bLockedFolder; // else a link
        EFileResult eResult;
        bool bWrites;
        std::string strLeft;
    };
    const SCase cases[] = {
        {false, EFileResult::EngineFailed, true, ""},     {false, EFileResult::NoProgress, true, ""},
        {true, EFileResult::OutputNotWritable, true, ""}, {false, EFileResult::NotValidPdf, false, "old"},
        {true, EFileResult::EngineFailed, true, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE((c.bLockedFolder ? "folder not writable, " : "link, ") +
                     std::to_string(static_cast<int>(c.eResult)));
        CTempDir dir;
        std::filesystem::create_directory(dir.File("out"));
        const std::string output = dir.File("out/doc.txt");
        const std::string pdf = WriteFile(dir.File("doc.pdf"), ""); // older than the output
        WriteFile(dir.File("target.txt"), "old");
        if (c.bLockedFolder) {
            WriteFile(output, "old");
            chmod(dir.File("out").c_str(), 0555);
            if (access(dir.File("out").c_str(), W_OK) == 0) {
                GTEST_LOG_(INFO)
                    << "skipped: this user (root) writes any folder, so nothing is written in place";
                continue;
            }
        } else {
            std::filesystem::create_symlink(dir.File("target.txt"), output);
        }
        CRecordingHost host;
        CScript script;
        CConverterLanes lanes([&] { return std::make_unique<CScriptLane>(script); }, 8);
        script.SetOutcome(pdf, c.eResult);
        if (c.bWrites) {
            script.SetWritesBeforeFailing(pdf);
        }
        ConversionOptions options;
        options.m_strOutputDir = dir.File("out");
        CConvertRun run(host, lanes);
        EXPECT_EQ(run.OnStartConvert({pdf}, options).nSkipped, 1);
        EXPECT_EQ(ReadFile(output), c.strLeft);
        EXPECT_EQ(host.EventsStartingWith("message:").size(), 1u);

        // Not up to date: the next run converts it. An old output the file never made is kept
        // only where no record of its making can be kept, by the time rule.
        script.SetOutcome(pdf, EFileResult::Converted);
        options.m_nSkipUpToDate = 0;
        CConvertRun again(host, lanes);
        const bool bKeptByTime = !c.strLeft.empty() && !KeepsUserAttributes(dir.File("probe"));
        EXPECT_EQ(again.OnStartConvert({pdf}, options).nConverted, bKeptByTime ? 0 : 1);
    }
}

// A run ended at once (the window closed, Ctrl+C) while an output behind a link is half written.
TEST_F(ConvertRunLanesTest, AnAbortedRunLeavesAnOutputWrittenInPlaceEmpty)
{
    const std::string target = WriteFile(m_dir.File("target.txt"), "old");
    std::filesystem::create_symlink(target, Output(1));
    const std::vector<std::string> files = Files(1);
    m_script.SetWritesBeforeFailing(files[0]);
    m_script.Hold(files[0]);
    m_host.m_onWaiting = [&] {
        m_script.WaitUntilStarted(files[0]);
        m_pRun->AbortRun();
    };
    EXPECT_TRUE(Run(files).bEndedEarly);

    EXPECT_TRUE(std::filesystem::is_symlink(Output(1)));
    EXPECT_EQ(ReadFile(target), "");
}

// What made an output written in place is recorded through the link; a rewrite that fails leaves
// no record of the old conversion vouching for bytes the file may no longer hold.
TEST_F(ConvertRunLanesTest, AnOutputWrittenInPlaceIsRecordedAndLosesItsRecordWhenRewritingFails)
{
    if (!KeepsUserAttributes(m_dir.File("probe"))) {
        GTEST_SKIP() << "the temporary folder keeps no user extended attributes";
    }
    const std::vector<std::string> files = Files(1);
    WriteFile(files[0], "the PDF file");
    const std::string target = WriteFile(m_dir.File("target.txt"), "old");
    std::filesystem::create_symlink(target, Output(1));
    const std::optional<SOutputRecord> record =
        RecordOfSource(files[0], "f1.pdf", OutputOptionsHash(m_options));
    ASSERT_TRUE(record);
    EXPECT_EQ(Run(files).nConverted, 1);
    EXPECT_TRUE(IsOutputUpToDate(Output(1), *record));

    m_script.SetOutcome(files[0], EFileResult::EngineFailed);
    EXPECT_EQ(Run(files).nSkipped, 1);
    EXPECT_FALSE(IsOutputUpToDate(Output(1), *record));
}

TEST_F(ConvertRunLanesTest, AnOutputThatCannotTakeItsNameIsReportedAndItsPartFileRemoved)
{
    // A folder of the output's name: the part file is written, the rename fails.
    std::filesystem::create_directories(Output(1) + "/inside");
    const std::vector<std::string> files = Files(2);
    const SRunSummary summary = Run(files);

    EXPECT_EQ(m_host.EventsStartingWith("message:"),
              std::vector<std::string>{"message:" + CannotCreateMessage(Output(1))});
    EXPECT_EQ(summary.nConverted, 1);
    EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
}

// When fewer files remain than lanes are free, a long document goes to several lanes in page
// ranges, and the parts are joined in order into its output.
TEST_F(ConvertRunLanesTest, ALongLastDocumentIsSplitAmongTheFreeLanes)
{
    struct SCase {
        int nLanes;
        int nPages;
        int nFailingPart; // -1: every part converts
        std::string strOutput;
    };
    const SCase cases[] = {
        {2, 100, -1, "0/2 1/2 "},
        {4, 1000, -1, "0/4 1/4 2/4 3/4 "},
        {4, 100, -1, "0/3 1/3 2/3 "}, // a part has at least 32 pages
        {2, 40, -1, "new "},
        {1, 1000, -1, "new "},
        {3, 1000, 1, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nLanes) + " lanes, " + std::to_string(c.nPages) + " pages");
        CTempDir dir;
        CRecordingHost host;
        CScript script;
        CConverterLanes lanes([&] { return std::make_unique<CScriptLane>(script); }, 8);
        const std::string pdf = dir.File("long.pdf");
        script.SetPages(pdf, c.nPages);
        if (c.nFailingPart >= 0) {
            script.SetPartOutcome(c.nFailingPart, EFileResult::NoProgress);
        }
        ConversionOptions options;
        options.m_nParallelConversions = c.nLanes;
        CConvertRun run(host, lanes);
        const SRunSummary summary = run.OnStartConvert({pdf}, options);

        const std::string expected = c.strOutput == "new " ? "new " + pdf : c.strOutput;
        EXPECT_EQ(ReadFile(dir.File("long.txt")), expected);
        EXPECT_EQ(summary.nConverted, c.nFailingPart < 0 ? 1 : 0);
        EXPECT_EQ(host.EventsStartingWith("message:").size(), c.nFailingPart < 0 ? 0u : 1u);
        EXPECT_EQ(PartFilesIn(dir.Path()), std::vector<std::string>());
    }
}

// Reading scanned pages, every document's pages go to all the lanes, not only the last one's to the
// free lanes: a page read by OCR takes seconds.
TEST_F(ConvertRunLanesTest, ReadingScannedPagesSpreadsEveryDocumentOverAllLanes)
{
    struct SCase {
        int nLanes;
        int nPages;
        std::string strFirstOutput;
    };
    const SCase cases[] = {
        {2, 3, "0/2 1/2 "},
        {4, 3, "0/3 1/3 2/3 "},
        {2, 1, "new "},
        {1, 5, "new "},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nLanes) + " lanes, " + std::to_string(c.nPages) + " pages");
        CTempDir dir;
        CRecordingHost host;
        CScript script;
        CConverterLanes lanes([&] { return std::make_unique<CScriptLane>(script); }, 8);
        const std::string first = dir.File("scan.pdf");
        const std::string second = dir.File("next.pdf");
        script.SetPages(first, c.nPages);
        script.SetPages(second, 1);
        ConversionOptions options;
        options.m_nParallelConversions = c.nLanes;
        options.m_nReadScannedPages = 0;
        CConvertRun run(host, lanes);
        EXPECT_EQ(run.OnStartConvert({first, second}, options).nConverted, 2);

        EXPECT_EQ(ReadFile(dir.File("scan.txt")),
                  c.strFirstOutput == "new " ? "new " + first : c.strFirstOutput);
        EXPECT_EQ(ReadFile(dir.File("next.txt")), "new " + second);
        EXPECT_EQ(PartFilesIn(dir.Path()), std::vector<std::string>());
    }
}

// Converts any part with counts that tell the part apart: part p has p + 1 pages without text
// and 100 * (p + 1) characters dropped.
class CCountingLane : public IFileConverter {
public:
    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions&, const PageProgress&) override
    {
        WriteFile(job.strWritePath, "text");
        SFileOutcome outcome{EFileResult::Converted, kPages};
        outcome.nPagesWithoutText = job.nPart + 1;
        outcome.nDroppedCharacters = 100 * (job.nPart + 1);
        return outcome;
    }
    int CountPages(const std::string&) override { return kPages; }

    static constexpr int kPages = 1000;
};

TEST_F(ConvertRunLanesTest, ASplitDocumentSumsThePartsCounts)
{
    CConverterLanes lanes([] { return std::make_unique<CCountingLane>(); }, 8);
    for (const int nLanes : {1, 3}) {
        CRecordingHost host;
        ConversionOptions options;
        options.m_nParallelConversions = nLanes;
        CConvertRun run(host, lanes);
        run.OnStartConvert({m_dir.File("long.pdf")}, options);
        // One part: 1 and 100; three parts: 1 + 2 + 3 and 100 + 200 + 300.
        EXPECT_EQ(host.Reports(),
                  std::vector<std::string>{nLanes == 1 ? "0 Converted, 1000 pages, 1 without text, 100 "
                                                         "characters dropped"
                                                       : "0 Converted, 1000 pages, 6 without text, 600 "
                                                         "characters dropped"})
            << nLanes << " lanes";
    }
}

// Converts any file; counts the converters alive, as each stands for a helper process.
class CLiveLane : public IFileConverter {
public:
    explicit CLiveLane(int& nLive) : m_nLive(nLive) { ++m_nLive; }
    ~CLiveLane() override { --m_nLive; }
    CLiveLane(const CLiveLane&) = delete;
    CLiveLane& operator=(const CLiveLane&) = delete;

    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions&, const PageProgress&) override
    {
        WriteFile(job.strWritePath, "text");
        return {EFileResult::Converted, 1};
    }
    int CountPages(const std::string&) override { return 1; }

private:
    int& m_nLive;
};

// Lowering Parallel Conversions between runs ends the helpers of the lanes no longer used.
TEST_F(ConvertRunLanesTest, ARunWithFewerLanesEndsTheConvertersOfTheOthers)
{
    int nLive = 0;
    CConverterLanes lanes([&] { return std::make_unique<CLiveLane>(nLive); }, 8);
    lanes.Lane(3); // the lanes of a run with four
    ASSERT_EQ(nLive, 4);
    for (const int nLanes : {2, 3, 1}) {
        CRecordingHost host;
        ConversionOptions options;
        options.m_nParallelConversions = nLanes;
        CConvertRun run(host, lanes);
        EXPECT_EQ(run.OnStartConvert(Files(6), options).nConverted, 6) << nLanes << " lanes";
        EXPECT_LE(nLive, nLanes) << nLanes << " lanes";
    }
    EXPECT_EQ(nLive, 1);
    EXPECT_EQ(ReadFile(Output(6)), "text");
}

TEST_F(ConvertRunLanesTest, TheHostIsToldThePagesOfTheAwaitedFileInOrder)
{
    m_options.m_nParallelConversions = 1;
    const std::vector<std::string> files = Files(3);
    const std::map<std::string, int> pages = {{files[0], 3}, {files[1], 0}, {files[2], 2}};
    CConverterLanes lanes([&] { return std::make_unique<CPagingLane>(pages, m_host, true); }, 1);
    CConvertRun run(m_host, lanes);
    run.OnStartConvert(files, m_options);

    EXPECT_EQ(m_host.Progress(), (std::vector<std::string>{"0 1/3", "0 2/3", "0 3/3", "2 1/2", "2 2/2"}));
}

TEST_F(ConvertRunLanesTest, ASplitDocumentTellsItsPagesOverAllItsParts)
{
    m_options.m_nParallelConversions = 3;
    const std::string pdf = m_dir.File("long.pdf");
    const std::map<std::string, int> pages = {{pdf, 200}};
    CConverterLanes lanes([&] { return std::make_unique<CPagingLane>(pages, m_host, false); }, 3);
    CConvertRun run(m_host, lanes);
    const SRunSummary summary = run.OnStartConvert({pdf}, m_options);

    const std::vector<std::string> progress = m_host.Progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), "0 200/200");
    std::vector<int> done;
    for (const std::string& told : progress) {
        ASSERT_EQ(told.substr(told.find('/')), "/200") << told;
        done.push_back(std::stoi(told.substr(2)));
    }
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(summary.nConverted, 1);
    EXPECT_EQ(ReadFile(m_dir.File("long.txt")), "texttexttext"); // it went in three parts
}

// A run of many thousand files must not keep each file's outcome, texts and paths once the
// run has taken it: the lanes' memory stays that of the files in work.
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
