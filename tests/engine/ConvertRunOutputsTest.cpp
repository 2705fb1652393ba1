// Part files and outputs of a run in several lanes: those of other runs left alone, a replaced
// output's mode, owner and privacy kept, outputs written in place never left half written.
#include "ScriptedLanes.h"
#include "engine/run/Messages.h"
#include "engine/run/OptionTable.h"
#include "engine/run/OutputRecord.h"
#include "engine/run/RunRules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace quillon::test {
namespace {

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
        WriteWholeFile(m_dir.File(c.strName), "theirs");
        if (c.bLocked) {
            locks.push_back(HoldLock(m_dir.File(c.strName)));
            ASSERT_GE(locks.back(), 0);
        }
        SetFileAge(m_dir.File(c.strName), c.nAge);
    }
    EXPECT_EQ(Run(Files(1)).nConverted, 1);

    for (const SCase& c : cases) {
        EXPECT_EQ(ReadWholeFile(m_dir.File(c.strName)), c.bRemoved ? "" : "theirs") << c.strName;
    }
    for (const int fd : locks) {
        close(fd);
    }
}

// Two runs whose part files would have had one name (both process 1 of their containers, or
// this very process id): neither removes, writes nor renames the other's.
TEST_F(ConvertRunLanesTest, ARunLeavesAnotherRunsPartFileOfTheSameOutputAlone)
{
    const std::string oldName = WriteWholeFile(
        m_dir.File(".f1.txt." + std::to_string(getpid()) + "-0.quillon-part"), "another run's text");
    const std::string held =
        WriteWholeFile(m_dir.File(".f1.txt.otherhost.0123456789abcdef.quillon-part"), "held");
    const int fd = HoldLock(held);
    ASSERT_GE(fd, 0);
    SetFileAge(held, 60);
    EXPECT_EQ(Run(Files(1)).nConverted, 1);
    close(fd);

    EXPECT_EQ(ReadWholeFile(Output(1)), "new " + Files(1)[0]);
    EXPECT_EQ(ReadWholeFile(oldName), "another run's text");
    EXPECT_EQ(ReadWholeFile(held), "held");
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
            WriteWholeFile(Output(1), "old");
            ASSERT_EQ(chmod(Output(1).c_str(), c.mode), 0);
            if (chown(Output(1).c_str(), c.owner, c.owner) == 0) {
                expectedOwner = c.owner;
            }
        }
        EXPECT_EQ(Run(Files(1)).nConverted, 1);
        struct stat info {};
        ASSERT_EQ(stat(Output(1).c_str(), &info), 0);
        EXPECT_EQ(ReadWholeFile(Output(1)), "new " + Files(1)[0]);
        EXPECT_EQ(info.st_mode & 07777, c.expected);
        EXPECT_EQ(info.st_uid, expectedOwner);
    }
}

// The new text of a private output is never readable by others, not even while it is written.
TEST_F(ConvertRunLanesTest, APrivateOutputsPartFileIsPrivateWhileItIsWritten)
{
    const std::vector<std::string> files = Files(1);
    WriteWholeFile(Output(1), "old");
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
    WriteWholeFile(stem + ".txt", "a name the file system takes");
    for (const int nPages : {1, 100}) {
        SCOPED_TRACE(std::to_string(nPages) + " pages");
        m_script.SetPages(stem + ".pdf", nPages);
        EXPECT_EQ(Run({stem + ".pdf"}).nConverted, 1);
        EXPECT_EQ(ReadWholeFile(stem + ".txt"), nPages == 1 ? "new " + stem + ".pdf" : "0/2 1/2 ");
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
        const std::string pdf = WriteWholeFile(dir.File("doc.pdf"), ""); // older than the output
        WriteWholeFile(dir.File("target.txt"), "old");
        if (c.bLockedFolder) {
            WriteWholeFile(output, "old");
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
        EXPECT_EQ(ReadWholeFile(output), c.strLeft);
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
    const std::string target = WriteWholeFile(m_dir.File("target.txt"), "old");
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
    EXPECT_EQ(ReadWholeFile(target), "");
}

// What made an output written in place is recorded through the link; a rewrite that fails leaves
// no record of the old conversion vouching for bytes the file may no longer hold.
TEST_F(ConvertRunLanesTest, AnOutputWrittenInPlaceIsRecordedAndLosesItsRecordWhenRewritingFails)
{
    if (!KeepsUserAttributes(m_dir.File("probe"))) {
        GTEST_SKIP() << "the temporary folder keeps no user extended attributes";
    }
    const std::vector<std::string> files = Files(1);
    WriteWholeFile(files[0], "the PDF file");
    const std::string target = WriteWholeFile(m_dir.File("target.txt"), "old");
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

} // namespace
} // namespace quillon::test
