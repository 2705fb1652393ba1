// Runs of quillon-cli in containers of their own sharing one output folder, each the first
// process of its PID namespace, as runs on a cluster's nodes or in pods are.
#include "support/PdfWriter.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace quillon::test {
namespace {

// The command that starts a program as process 1 of a new PID namespace; empty where none can
// be made (no privileges, user namespaces off, no unshare).
std::vector<std::string> NewPidNamespace()
{
    const std::vector<std::vector<std::string>> prefixes = {
        {"unshare", "--pid", "--fork", "--mount-proc"},
        {"unshare", "--user", "--map-root-user", "--pid", "--fork", "--mount-proc"},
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
    const auto cli = [&](const std::vector<std::string>& args) {
        std::vector<std::string> argv = container;
        argv.insert(argv.end(),
                    {QUILLON_CLI_PATH, "--settings", settings, "--jobs", "2", "--output-dir", out});
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProcess(argv);
    };

    std::thread slow([&] { cli({"--report", dir.File("slow.jsonl"), hang, slowDoc}); });
    const bool bHeld = !WaitForPartFile(dir.File("out/doc.txt")).empty();
    const SProcessResult other = cli({"--report", dir.File("other.jsonl"), otherFirst, otherDoc});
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

} // namespace
} // namespace quillon::test
