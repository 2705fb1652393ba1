// quillon-cli's view of the helper's sandbox: --sandbox-check, the level --verbose prints, and
// [Engine] Sandbox.
#include "cli/CliRunFixture.h"
#include "support/PdfWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/syscall.h>
#include <unistd.h>

namespace quillon::test {
namespace {

// This is the exact line that follows every usage error.
constexpr const char* kTryHelp = "Try 'quillon-cli --help' for more information.\n";

// The Landlock ABI of this kernel, 0 without Landlock.
int LandlockAbi()
{
    // With this flag, a null attribute and a size of 0, the call creates no ruleset. It returns
    // the highest Landlock ABI the kernel supports, or -1 where Landlock is missing or disabled.
    constexpr unsigned int kVersionFlag = 1U << 0; // LANDLOCK_CREATE_RULESET_VERSION
    const long nAbi = syscall(SYS_landlock_create_ruleset, nullptr, 0, kVersionFlag);
    // -1, and any value that is not positive, becomes 0, so callers can compare the result as a
    // plain number.
    return nAbi > 0 ? static_cast<int>(nAbi) : 0;
}

// Inherits m_dir and Cli from CliRunTest, adding the kernel check and an [Engine] settings writer.
class CliSandboxTest : public CliRunTest {
protected:
    // GTEST_SKIP in SetUp skips the test body, so no test here runs on an older kernel.
    void SetUp() override
    {
        // Below ABI 6 a signal to the parent is not refused, and below 4 neither is the network.
        if (LandlockAbi() < 6) {
            GTEST_SKIP() << "this kernel offers Landlock ABI " << LandlockAbi()
                         << ", the check needs 6 or later";
        }
    }

    // Each call overwrites the same Settings.ini and returns its path, so only the latest section
    // counts.
    std::string SettingsWith(const std::string& engineSection)
    {
        return WriteWholeFile(m_dir.File("Settings.ini"), "[Engine]\n" + engineSection + "\n");
    }
};

TEST_F(CliSandboxTest, TheCheckFindsEveryAttemptDeniedAndLeavesNothingBehind)
{
    const std::string home = m_dir.File("home");
    std::filesystem::create_directory(home);
    // HOME points at an empty folder of the test, so the check reads and cleans up there.
    const SProcessResult result = Cli({"--sandbox-check"}, {"HOME=" + home});
    EXPECT_EQ(result.nExitCode, 0) << result.strErr;
    EXPECT_EQ(result.strErr, "");
    const std::vector<std::string> expected = {
        "sandbox: landlock " + std::to_string(LandlockAbi()) + ", seccomp, no network",
        "read a file in the home folder: denied",
        "write a file in /tmp: denied",
        "list /: denied",
        "connect to 127.0.0.1: denied",
        "bind a port: denied",
        "run /bin/sh: denied",
        "send a signal to its parent: denied",
        "trace its parent: denied",
    };
    // The level line includes the ABI read from this kernel, so the expectation follows it.
    std::vector<std::string> lines = Lines(result.strOut);
    // A sanitizer build says what its runtime needs relaxed after the level.
    if (!lines.empty() && lines[0].starts_with(expected[0] + "; ")) {
        lines[0] = expected[0];
    }
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(std::filesystem::is_empty(home)); // the file it tried to read is gone again
}

TEST_F(CliSandboxTest, VerboseTellsTheLevelOnceAndSandboxZeroTurnsItOff)
{
    const std::string pdf = WritePdf(m_dir.File("a.pdf"), SimpleDoc(1));
    WritePdf(m_dir.File("b.pdf"), SimpleDoc(2));
    // This stays empty until the first pass. Each later pass must produce the same b.txt bytes as
    // the first.
    std::string firstText; // the same bytes, confined or not
    const struct {
        std::vector<std::string> extra;
        std::string level;
    } cases[] = {
        {{}, "sandbox: landlock " + std::to_string(LandlockAbi()) + ", seccomp, no network"},
        {{"--settings", SettingsWith("Sandbox=0")}, "sandbox: off"},
        {{"--in-process"}, "sandbox: off, the engine runs inside quillon-cli (--in-process)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.extra));
        // The folder holds a.pdf and b.pdf, so the level must be printed once per run, not once
        // per file.
        std::vector<std::string> args = {"--verbose", "--quiet", m_dir.Path()};
        args.insert(args.begin(), c.extra.begin(), c.extra.end());
        const SProcessResult result = Cli(args);
        EXPECT_EQ(result.nExitCode, 0) << result.strErr;
        const std::vector<std::string> levels = Lines(result.strErr, "sandbox: ");
        // Exactly one level line is expected even though two files are converted.
        ASSERT_EQ(levels.size(), 1u) << result.strErr;
        EXPECT_TRUE(levels[0] == c.level || levels[0].starts_with(c.level + "; ")) << levels[0];
        const std::string text = ReadWholeFile(m_dir.File("b.txt"));
        EXPECT_NE(text, "");
        EXPECT_EQ(text, firstText.empty() ? text : firstText);
        firstText = text;
        // b.txt is removed so the next pass has to write it again, and cannot pass on the previous
        // bytes.
        std::filesystem::remove(m_dir.File("b.txt"));
    }
    // Without --verbose nothing is said of it.
    EXPECT_EQ(Lines(Cli({"--quiet", pdf}).strErr, "sandbox").size(), 0u);
}

TEST_F(CliSandboxTest, TheCheckRefusesOtherOptionsAndSaysWhenThereIsNothingToCheck)
{
    const struct {
        std::vector<std::string> args;
        std::string error;
    } usage[] = {
        {{"--sandbox-check", "doc.pdf"}, "--sandbox-check takes no other option than --settings"},
        {{"--sandbox-check", "--verbose"}, "--sandbox-check takes no other option than --settings"},
        {{"--sandbox-check", "--jobs", "2"}, "--sandbox-check takes no other option than --settings"},
        {{"--summary", "--sandbox-check"}, "--summary and --sandbox-check exclude each other"},
        {{"--sandbox-check", "--settings", SettingsWith("Sandbox=yes")},
         m_dir.File("Settings.ini") + ": [Engine] Sandbox must be 1 (on) or 0 (off)"},
    };
    for (const auto& c : usage) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const SProcessResult result = Cli(c.args);
        EXPECT_EQ(result.nExitCode, 2);
        EXPECT_EQ(result.strErr, "quillon-cli: " + c.error + "\n" + kTryHelp);
        EXPECT_EQ(result.strOut, "");
    }
    // A sandbox turned off by settings is not a usage error: the exit status is 1, with no pointer
    // to --help.
    const SProcessResult off = Cli({"--sandbox-check", "--settings", SettingsWith("Sandbox=0")});
    EXPECT_EQ(off.nExitCode, 1);
    EXPECT_EQ(off.strErr, "quillon-cli: the sandbox is off ([Engine] Sandbox=0): nothing to check\n");
    EXPECT_EQ(off.strOut, "");
}

} // namespace
} // namespace quillon::test
