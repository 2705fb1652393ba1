// Runs of quillon-cli in containers of their own sharing one output folder, each the first
// process of its PID namespace, as runs on a cluster's nodes or in pods are.
#include "support/PdfWriter.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillon::test {
namespace {

// The command that starts a program as process 1 of a new PID namespace, which a kill of the
// command ends with all its processes; empty where none can be made (no privileges, user
// namespaces off, no unshare).
std::vector<std::string> NewPidNamespace()
{
    const std::vector<std::vector<std::string>> prefixes = {
        {"unshare", "--pid", "--fork", "--kill-child", "--mount-proc"},
        {"unshare", "--user", "--map-root-user", "--pid", "--fork", "--kill-child", "--mount-proc"},
    };
    for (const std::vector<std::string>& prefix : prefixes) {
        std::vector<std::string> argv = prefix;
        argv.insert(argv.end(), {"sh", "-c", "test $$ = 1"});
        if (RunProcess(argv).nExitCode == 0) {
            return prefix;
        }
    }
    return {};
}

// Runs of quillon-cli, each in a container of its own, with one settings file, two lanes and
// one output folder.
class CContainerRuns {
public:
    CContainerRuns(const std::vector<std::string>& container, const std::string& settings,
                   const std::string& out)
        : m_arrPrefix(container)
    {
        m_arrPrefix.insert(m_arrPrefix.end(),
                           {QUILLON_CLI_PATH, "--settings", settings, "--jobs", "2", "--output-dir", out});
    }

    SProcessResult Run(const std::vector<std::string>& args,
                       const std::function<void(pid_t)>& whileRunning = {}) const
    {
        std::vector<std::string> argv = m_arrPrefix;
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProcess(argv, {}, whileRunning);
    }

private:
    std::vector<std::string> m_arrPrefix;
};

// The outcome the report gives input, empty when it has no line for it.
std::string OutcomeOf(const std::string& report, const std::string& input)
{
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json object = nlohmann::json::parse(line);
        if (object["input"] == input) {
            return object["outcome"];
        }
    }
    return {};
}

TEST(CliContainersTest, TwoRunsAsProcessOneOfTheirContainersKeepTheirOwnPartFiles)
{
    const std::vector<std::string> container = NewPidNamespace();
    if (container.empty()) {
        GTEST_SKIP() << "no PID namespace can be made here (unshare failed)";
    }
    CTempDir dir;
    for (const char* folder : {"a", "b", "out", "alone"}) {
        std::filesystem::create_directory(dir.File(folder));
    }
    // The slow run converts its doc.pdf ahead and holds it, complete, in its part file while its
    // first file waits out the File Timeout; the other run writes its own doc.pdf meanwhile, as
    // the same entry of its list, which once gave both part files one name.
    const std::string hang = dir.File("a/hang.pdf");
    ASSERT_EQ(mkfifo(hang.c_str(), 0600), 0);
    const std::string slowDoc = WritePdf(dir.File("a/doc.pdf"), SimpleDoc(2));
    const std::string otherDoc = WritePdf(dir.File("b/doc.pdf"), SimpleDoc(1));
    const std::string otherFirst = WritePdf(dir.File("b/first.pdf"), SimpleDoc(1));
    const std::string settings = WriteWholeFile(dir.File("Settings.ini"), "[Engine]\nFile Timeout=5\n");
    const std::string out = dir.File("out");
    const CContainerRuns cli(container, settings, out);

    std::thread slow([&] { cli.Run({"--report", dir.File("slow.jsonl"), hang, slowDoc}); });
    const bool bHeld = !WaitForPartFile(dir.File("out/doc.txt")).empty();
    const SProcessResult other = cli.Run({"--report", dir.File("other.jsonl"), otherFirst, otherDoc});
    slow.join();
    ASSERT_TRUE(bHeld);

    EXPECT_EQ(other.nExitCode, 0) << other.strErr;
    EXPECT_EQ(OutcomeOf(ReadWholeFile(dir.File("other.jsonl")), otherDoc), "converted");
    EXPECT_EQ(OutcomeOf(ReadWholeFile(dir.File("slow.jsonl")), slowDoc), "converted");
    EXPECT_EQ(OutcomeOf(ReadWholeFile(dir.File("slow.jsonl")), hang), "no_progress");
    // The slow run renamed its own complete output last.
    ASSERT_EQ(RunProcess({QUILLON_CLI_PATH, "--output-dir", dir.File("alone"), slowDoc}).nExitCode, 0);
    EXPECT_EQ(ReadWholeFile(dir.File("out/doc.txt")), ReadWholeFile(dir.File("alone/doc.txt")));
    EXPECT_EQ(PartFilesIn(out), std::vector<std::string>());
}

// Neither run can see the other's process ids, as on two machines: only the lock tells the
// clean-up of a third which part file is still written.
TEST(CliContainersTest, ACleanUpRemovesTheKilledRunsPartFileAndKeepsTheLiveRuns)
{
    const std::vector<std::string> container = NewPidNamespace();
    if (container.empty()) {
        GTEST_SKIP() << "no PID namespace can be made here (unshare failed)";
    }
    CTempDir dir;
    for (const char* folder : {"live", "dead", "clean", "out", "alone"}) {
        std::filesystem::create_directory(dir.File(folder));
    }
    // Each run holds its second file, converted ahead, in a part file while its first waits on a pipe.
    const std::string liveHang = dir.File("live/hang.pdf");
    const std::string deadHang = dir.File("dead/hang.pdf");
    ASSERT_EQ(mkfifo(liveHang.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(deadHang.c_str(), 0600), 0);
    const std::string liveDoc = WritePdf(dir.File("live/live.pdf"), SimpleDoc(2));
    const std::string deadDoc = WritePdf(dir.File("dead/dead.pdf"), SimpleDoc(1));
    const std::string cleanDoc = WritePdf(dir.File("clean/clean.pdf"), SimpleDoc(1));
    const std::string settings = WriteWholeFile(dir.File("Settings.ini"), "[Engine]\nFile Timeout=60\n");
    const std::string out = dir.File("out");
    const CContainerRuns cli(container, settings, out);

    SProcessResult live;
    std::thread liveRun([&] { live = cli.Run({"--report", dir.File("live.jsonl"), liveHang, liveDoc}); });
    const bool bLiveHolds = !WaitForPartFile(dir.File("out/live.txt")).empty();
    const std::vector<std::string> liveParts = PartFilesIn(out);
    std::atomic<pid_t> deadPid = 0;
    std::thread deadRun([&] { cli.Run({deadHang, deadDoc}, [&](pid_t pid) { deadPid = pid; }); });
    const bool bDeadHolds = !WaitForPartFile(dir.File("out/dead.txt")).empty();
    if (deadPid != 0) {
        kill(deadPid, SIGKILL);
    }
    deadRun.join();
    std::vector<std::string> deadParts;
    // All are old enough to be taken for leftovers: only the lock keeps the live ones.
    for (const std::string& part : PartFilesIn(out)) {
        SetFileAge(part, 60);
        if (std::find(liveParts.begin(), liveParts.end(), part) == liveParts.end()) {
            deadParts.push_back(part);
        }
    }
    const SProcessResult clean = cli.Run({cleanDoc});
    std::vector<std::string> partsAfterCleanUp = PartFilesIn(out);
    // The live run's first file reads an empty document and fails; its second one then goes on.
    close(open(liveHang.c_str(), O_WRONLY | O_CLOEXEC));
    liveRun.join();

    ASSERT_TRUE(bLiveHolds);
    ASSERT_TRUE(bDeadHolds);
    EXPECT_EQ(deadParts.size(), 2u);
    std::sort(partsAfterCleanUp.begin(), partsAfterCleanUp.end());
    std::vector<std::string> sortedLiveParts = liveParts;
    std::sort(sortedLiveParts.begin(), sortedLiveParts.end());
    EXPECT_EQ(partsAfterCleanUp, sortedLiveParts);
    EXPECT_EQ(clean.nExitCode, 0) << clean.strErr;
    EXPECT_EQ(OutcomeOf(ReadWholeFile(dir.File("live.jsonl")), liveDoc), "converted") << live.strErr;
    ASSERT_EQ(RunProcess({QUILLON_CLI_PATH, "--output-dir", dir.File("alone"), liveDoc}).nExitCode, 0);
    EXPECT_EQ(ReadWholeFile(dir.File("out/live.txt")), ReadWholeFile(dir.File("alone/live.txt")));
    EXPECT_EQ(PartFilesIn(out), std::vector<std::string>());
}

} // namespace
} // namespace quillon::test
