// quillon-cli and its helpers under interrupts, signals, a closed standard output, Ctrl+Z and the
// engine limits of Settings.ini.
#include "cli/CliRunFixture.h"
#include "engine/protocol/EngineLimits.h"
#include "support/PdfWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace quillon::test {
namespace {

// Kills quillon-cli with the signal once it has nHelpers helper processes and ready() holds;
// returns the exit status and the helpers.
std::pair<int, std::vector<pid_t>> KillWhen(const std::vector<std::string>& args,
                                            const std::function<bool()>& ready, int signal,
                                            std::size_t nHelpers = 1)
{
    // Filled in by the callback, so it holds the child list read last before the signal was sent.
    std::vector<pid_t> helpers;
    std::vector<std::string> argv = args;
    argv.insert(argv.begin(), QUILLON_CLI_PATH);
    // The callback gets quillon-cli's process id while it runs. RunProcess returns only after the
    // process has ended.
    const SProcessResult result = RunProcess(argv, {}, [&](pid_t cli) {
        // A moment missed (the run went past it) fails the test instead of waiting for ever.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Polls every millisecond until exactly nHelpers children exist and ready() holds, both on
        // the same round.
        while ((helpers = ChildProcesses(cli)).size() != nHelpers || !ready()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "the moment to send the signal never came";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The signal is sent even after giving up, so the run ends and RunProcess can return.
        kill(cli, signal);
    });
    return {result.nExitCode, helpers};
}

// Whether the process ends (and is collected by its new parent) within five seconds.
bool Ends(pid_t pid)
{
    // Up to 500 checks 10 ms apart, which is 5 s. An orphaned helper keeps its /proc entry until
    // its new parent collects it.
    for (int i = 0; i < 500 && std::filesystem::exists("/proc/" + std::to_string(pid)); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !std::filesystem::exists("/proc/" + std::to_string(pid));
}

bool AllEnd(const std::vector<pid_t>& processes)
{
    // Holds when the list is empty.
    return std::all_of(processes.begin(), processes.end(), Ends);
}

TEST_F(CliRunTest, InterruptEndsTheHelpersAndLeavesNoOutputBehind)
{
    // The small file is converted ahead while the big one is in work: neither is kept.
    const std::string big = WritePdf(m_dir.File("big.pdf"), SimpleDoc(3000));
    // The kill comes when two part files exist, one per helper: big still in work and small
    // converted ahead.
    const std::string small = WritePdf(m_dir.File("small.pdf"), SimpleDoc(1));
    WriteWholeFile(m_dir.File("small.txt"), "last week's text");
    const auto [nExitCode, helpers] = KillWhen(
        {"--jobs", "2", big, small}, [&] { return PartFilesIn(m_dir.Path()).size() == 2; }, SIGINT, 2);
    // 130 is 128 plus SIGINT's number, 2.
    EXPECT_EQ(nExitCode, 130);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("big.txt")));
    // The output converted ahead must not replace the older small.txt.
    EXPECT_EQ(ReadWholeFile(m_dir.File("small.txt")), "last week's text");
    EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
    EXPECT_TRUE(AllEnd(helpers));
}

TEST_F(CliRunTest, HelpersDoNotOutliveAKilledProgramAndTheNextRunRemovesItsLeftovers)
{
    // One helper blocks for ever opening a named pipe that nobody writes; the other converts ahead.
    const std::string fifo = m_dir.File("hang.pdf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string small = WritePdf(m_dir.File("small.pdf"), SimpleDoc(1));
    // A part file that is not empty means small.pdf was converted ahead while the other helper
    // blocks on the pipe.
    const auto bConvertedAhead = [&] {
        const std::vector<std::string> parts = PartFilesIn(m_dir.Path());
        return std::any_of(parts.begin(), parts.end(), [](const std::string& part) {
            std::error_code ec;
            return std::filesystem::file_size(part, ec) > 0;
        });
    };
    const auto [nExitCode, helpers] = KillWhen({"--jobs", "2", fifo, small}, bConvertedAhead, SIGKILL, 2);
    // The test expects -1 from RunProcess for a run ended by SIGKILL, which quillon-cli cannot
    // catch.
    EXPECT_EQ(nExitCode, -1);
    EXPECT_TRUE(AllEnd(helpers));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("small.txt")));
    const std::vector<std::string> left = PartFilesIn(m_dir.Path());
    EXPECT_EQ(left.size(), 2u) << "the file in work and the one converted ahead are left in their part files";
    // Their locks went with the program; a part file is taken for a leftover once some seconds old.
    for (const std::string& part : left) {
        // Makes each part file look 60 seconds old, past the age at which a part file is taken for
        // a leftover.
        SetFileAge(part, 60);
    }

    // A live run's part file, named with this test's process, is not a leftover.
    const std::string live =
        WriteWholeFile(m_dir.File(".other.txt." + std::to_string(getpid()) + "-0.quillon-part"), "");
    ASSERT_EQ(Cli({WritePdf(m_dir.File("next.pdf"), SimpleDoc(1))}).nExitCode, 0);
    // Only the part file named with this test's live process id remains after the next run.
    EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>{live});
}

TEST_F(CliRunTest, InterruptGivesTheFileInWorkAStoppedLine)
{
    const std::string big = WritePdf(m_dir.File("big.pdf"), SimpleDoc(3000));
    const std::string small = WritePdf(m_dir.File("small.pdf"), SimpleDoc(1));
    const std::string report = m_dir.File("run.jsonl");
    const auto [nExitCode, helpers] = KillWhen(
        {"--jobs", "2", "--report", report, big, small},
        [&] { return PartFilesIn(m_dir.Path()).size() == 2; }, SIGINT, 2);
    EXPECT_EQ(nExitCode, 130);
    // Both files in work are reported stopped with null output: one converting, one already
    // converted ahead.
    EXPECT_EQ(ReportFields(ReadWholeFile(report)),
              (std::vector<std::string>{big + " | null | stopped | null | 0",
                                        small + " | null | stopped | null | 0"}));
    EXPECT_TRUE(AllEnd(helpers));
}

TEST_F(CliRunTest, InterruptGivesEveryFileTheLineOfWhatBecameOfItsOutput)
{
    const std::string first = WritePdf(m_dir.File("first.pdf"), SimpleDoc(1));
    const std::string big = WritePdf(m_dir.File("big.pdf"), SimpleDoc(3000));
    const std::string ahead = WritePdf(m_dir.File("ahead.pdf"), SimpleDoc(1));
    const std::string last = WritePdf(m_dir.File("last.pdf"), SimpleDoc(1));
    WriteWholeFile(m_dir.File("ahead.txt"), "last week's text");
    const std::string report = m_dir.File("run.jsonl");
    // A report that is not empty means first.pdf's line was written. The kill then comes while
    // big.pdf has a part file.
    const auto bigInWork = [&] {
        const std::vector<std::string> parts = PartFilesIn(m_dir.Path());
        return !ReadWholeFile(report).empty() &&
               std::any_of(parts.begin(), parts.end(), [](const std::string& part) {
                   return part.find("/.big.txt.") != std::string::npos;
               });
    };
    const auto [nExitCode, helpers] =
        KillWhen({"--jobs", "2", "--report", report, first, big, ahead, last}, bigInWork, SIGINT, 2);
    EXPECT_EQ(nExitCode, 130);
    EXPECT_EQ(ReportFields(ReadWholeFile(report)),
              (std::vector<std::string>{
                  first + " | " + m_dir.File("first.txt") + " | converted | null | 1",
                  big + " | null | stopped | null | 0",
                  ahead + " | null | stopped | null | 0",
                  last + " | null | stopped | null | 0",
              }));
    EXPECT_EQ(ReadWholeFile(m_dir.File("ahead.txt")), "last week's text");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("last.txt")));
    EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
    EXPECT_TRUE(AllEnd(helpers));
}

TEST_F(CliRunTest, EachSignalEndsTheRunWithItsOwnStatusAndTheHelpNamesThem)
{
    // Each status is 128 plus the signal's number: SIGTERM is 15, giving 143, and SIGHUP is 1,
    // giving 129.
    for (const auto& [signal, nStatus] : {std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
        // A folder per signal keeps each round's count of part files apart from the last one's.
        const std::string folder = m_dir.File(std::to_string(signal));
        std::filesystem::create_directory(folder);
        const std::string big = WritePdf(folder + "/big.pdf", SimpleDoc(3000));
        const auto [nExitCode, helpers] = KillWhen(
            {"--jobs", "1", big}, [&] { return PartFilesIn(folder).size() == 1; }, signal);
        EXPECT_EQ(nExitCode, nStatus) << strsignal(signal);
        EXPECT_EQ(PartFilesIn(folder), std::vector<std::string>());
        EXPECT_TRUE(AllEnd(helpers));
    }
    const std::string help = Cli({"--help"}).strOut;
    for (const char* szStatus : {"129 a hang-up", "130 Ctrl+C", "141 standard output", "143 SIGTERM"}) {
        EXPECT_NE(help.find(szStatus), std::string::npos) << szStatus << " in\n" << help;
    }
}

// Starts quillon-cli in a process group of its own, standard output on outFd and standard error
// into errPath; its process id, or 0.
pid_t SpawnCli(std::vector<std::string> args, int outFd, const std::string& errPath)
{
    args.insert(args.begin(), QUILLON_CLI_PATH);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 makes the child the leader of a new group with its own id, so kill(-pid) reaches
    // every process still in that group.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    std::vector<char*> argv = NullTerminated(args);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a full path, as QUILLON_CLI_PATH is
    // used here.
    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // 0 on failure, which callers check with ASSERT_NE.
    return error == 0 ? pid : 0;
}

// The exit status of the process, or 1000 + the signal that ended it.
int WaitForExit(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    // Keeps an exit apart from a death by signal: a run killed by SIGPIPE (13) gives 1013, not the
    // 141 the tests expect from an exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

TEST_F(CliRunTest, AClosedStandardOutputEndsTheRunAsAnInterruptDoes)
{
    std::vector<std::string> files = {
        WritePdf(m_dir.File("a.pdf"), SimpleDoc(1)), WritePdf(m_dir.File("b.pdf"), SimpleDoc(1)),
        WritePdf(m_dir.File("big.pdf"), SimpleDoc(3000)), WritePdf(m_dir.File("c.pdf"), SimpleDoc(1))};
    // As `quillon-cli DIR | head -2` reads two lines, of the status lines or of the report.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--jobs", "2"}, {"--jobs", "2", "--quiet", "--report", "-"}}) {
        // Labels the round by its last option, "2" or "-".
        SCOPED_TRACE(options.back());
        std::vector<std::string> args = options;
        args.insert(args.end(), files.begin(), files.end());
        int fds[2];
        // O_CLOEXEC leaves the child only the copy dup'ed onto its standard output. Closing the
        // write end here leaves the child as its only writer.
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        const pid_t cli = SpawnCli(args, fds[1], m_dir.File("err.txt"));
        close(fds[1]);
        ASSERT_NE(cli, 0);
        std::string text;
        char c = 0;
        // Reads one byte at a time, so reading stops at the second newline or at end of file.
        while (std::count(text.begin(), text.end(), '\n') < 2 && read(fds[0], &c, 1) == 1) {
            text += c;
        }
        // The helpers are listed before the pipe closes, while the run is still working.
        const std::vector<pid_t> helpers = ChildProcesses(cli);
        // With no reader left, quillon-cli's next write to standard output fails.
        close(fds[0]);
        EXPECT_EQ(WaitForExit(cli), 141) << ReadWholeFile(m_dir.File("err.txt"));
        EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
        // c.pdf comes after big.pdf, so a c.txt would mean the run went on past the closed output.
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("c.txt"))) << "the run went on";
        EXPECT_TRUE(AllEnd(helpers));
    }
}

// Whether the process has not yet ended; a process that ended and waits to be collected has.
bool IsRunning(pid_t pid)
{
    const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    // The command name in parentheses may itself hold ')', so the state letter is read after the
    // last one. 'Z' marks a process that ended but is not yet collected, and text with no ')'
    // counts as ended.
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

TEST_F(CliRunTest, ManyJobsOnOneFileStartOneHelper)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    std::size_t nMostHelpers = 0;
    // Samples the helper count as fast as it can for the whole run and keeps the largest.
    const SProcessResult result = Cli({"--jobs", "64", pdf}, {}, [&](pid_t cli) {
        while (IsRunning(cli)) {
            nMostHelpers = std::max(nMostHelpers, ChildProcesses(cli).size());
        }
    });
    EXPECT_EQ(result.nExitCode, 0) << result.strErr;
    // A single input file gets a single helper, even with 64 jobs allowed.
    EXPECT_EQ(nMostHelpers, 1u);
}

TEST_F(CliRunTest, TimeStoppedWithCtrlZDoesNotCountAgainstTheFileTimeout)
{
    const std::string big = WritePdf(m_dir.File("big.pdf"), SimpleDoc(6000));
    // A 6000-page file under a 2-second timeout still finishes only if the 3 seconds stopped below
    // are not counted.
    const std::string settings = WriteWholeFile(m_dir.File("Settings.ini"), "[Engine]\nFile Timeout=2\n");
    const int out = open(m_dir.File("out.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const pid_t cli = SpawnCli({"--settings", settings, big}, out, m_dir.File("err.txt"));
    close(out);
    ASSERT_NE(cli, 0);
    // Waits until the conversion is under way, so the stop falls inside the file's time.
    ASSERT_FALSE(WaitForPartFile(m_dir.File("big.txt")).empty());
    // Stopping the whole group, as a terminal's Ctrl+Z does, stops the helper along with
    // quillon-cli.
    kill(-cli, SIGTSTP);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(-cli, SIGCONT);
    EXPECT_EQ(WaitForExit(cli), 0) << ReadWholeFile(m_dir.File("err.txt"));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("big.txt")));
}

TEST_F(CliRunTest, EngineLimitsOutOfRangeAreUsageErrorsNamingTheRange)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    // Each row is a setting beyond its range and the name the error must give.
    const struct {
        const char* szSettings;
        const char* szError;
    } arrCases[] = {
        {"Memory Limit=100", "Memory Limit"},     {"Memory Limit=-1", "Memory Limit"},
        {"File Timeout=4294968", "File Timeout"}, {"File Timeout=2147484", "File Timeout"},
        {"File Timeout=-3", "File Timeout"},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.szSettings);
        const std::string settings =
            WriteWholeFile(m_dir.File("Settings.ini"), std::string("[Engine]\n") + c.szSettings + "\n");
        const SProcessResult result = Cli({"--settings", settings, pdf});
        // 2 is the usage error status.
        EXPECT_EQ(result.nExitCode, 2);
        // rfind from position 0 tests a prefix: the error must begin with this text.
        EXPECT_EQ(result.strErr.rfind(std::string("quillon-cli: ") + settings + ": [Engine] " + c.szError +
                                          " must be a number from ",
                                      0),
                  0u)
            << result.strErr;
        // An invalid setting stops the run before anything is converted.
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.txt")));
    }
    // At the floor the helper still converts.
    const std::string floor = WriteWholeFile(
        m_dir.File("Settings.ini"), "[Engine]\nMemory Limit=" + std::to_string(kMinMemoryLimitMb) + "\n");
    const SProcessResult atFloor = Cli({"--settings", floor, "--report", "-", pdf});
    EXPECT_EQ(atFloor.nExitCode, 0) << atFloor.strOut << atFloor.strErr;
    EXPECT_NE(ReadWholeFile(m_dir.File("doc.txt")).find("Page 1 line one"), std::string::npos);
}

} // namespace
} // namespace quillon::test
