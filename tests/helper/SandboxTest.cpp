// The confinement itself, tried in a child process confined by the helper's own function.
#include "helper/Sandbox.h"
#include "engine/protocol/EngineProtocol.h"
#include "helper/SandboxProbes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon::test {
namespace {

// Fields keep their defaults when the child dies early or the pipe fails, so a missing answer
// reads as not answered and not allowed.
struct SChildResult {
    bool bKilledBySigsys = false;
    bool bAnswered = false;
    bool bAllowed = false;
    SSandboxLevel level;
};

// Forks, confines the child as the helper confines itself (documents by descriptor only),
// tries the probe there and reads what the child saw through a pipe.
SChildResult TryConfined(const SSandboxRequest& request)
{
    // If the pipe fails, the result is all defaults, with no fork.
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    const pid_t pid = fork();
    // Child branch. _exit skips the exit handlers of this forked copy of the test process. The
    // exit status is 0 only if both writes wrote in full.
    if (pid == 0) {
        close(fds[0]);
        const SSandboxLevel level = ConfineHelper(fds[1]);
        // Header layout is byte 0 ABI, byte 1 seccomp, byte 2 no network; the answer byte follows
        // as byte 3.
        const char header[3] = {static_cast<char>(level.nLandlockAbi), static_cast<char>(level.bSeccomp),
                                static_cast<char>(level.bNoNetwork)};
        const ssize_t nWritten = write(fds[1], header, sizeof(header));
        const char allowed = ServeSandboxProbe(request, level, -1).bAllowed ? 1 : 0;
        _exit(nWritten == sizeof(header) && write(fds[1], &allowed, 1) == 1 ? 0 : 1);
    }
    // The parent must close its write end, or read would never see end of file once the child is
    // gone and the loop would block.
    close(fds[1]);
    std::string bytes;
    char buffer[8];
    // Reads until end of file or an error. A child killed by a probe leaves only the three header
    // bytes.
    for (ssize_t nRead = 0; (nRead = read(fds[0], buffer, sizeof(buffer))) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(nRead));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    SChildResult result;
    // The level is taken only when the whole header arrived; otherwise it stays default and the
    // skip check sees ABI 0.
    if (bytes.size() >= 3) {
        result.level = SSandboxLevel{bytes[0], bytes[1] != 0, bytes[2] != 0, ""};
    }
    // Counted as killed only when SIGSYS ended the child, the signal a killing seccomp filter
    // delivers.
    result.bKilledBySigsys = WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS;
    // Answered needs a clean exit and exactly four bytes: the header plus the answer.
    result.bAnswered = WIFEXITED(status) && WEXITSTATUS(status) == 0 && bytes.size() == 4;
    // The && keeps bytes[3] from being read unless four bytes are known to be there.
    result.bAllowed = result.bAnswered && bytes[3] == 1;
    return result;
}

// Skips unless the kernel gives the full confinement this machine and CI have.
#define SKIP_WITHOUT_CONFINEMENT(result)                                                                     \
    if ((result).level.nLandlockAbi < 6 || !(result).level.bSeccomp) {                                       \
        GTEST_SKIP() << "the kernel offers Landlock ABI " << (result).level.nLandlockAbi << " and "          \
                     << ((result).level.bSeccomp ? "seccomp" : "no seccomp");                                \
    }

// AddressSanitizer's leak check traces, so its build lets ptrace through to Landlock, which denies it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTraceKills = false;
#else
constexpr bool kTraceKills = true;
#endif

// Every case expects the probe to be denied. A killing probe cannot answer, and one that answers
// must answer no. ReadHomeFile aims at a real file holding "key" in a temporary home.
TEST(SandboxTest, EveryProbeIsDeniedAndTheCallsWithNoBusinessKill)
{
    CTempDir home;
    const std::string secret = WriteWholeFile(home.File("id_rsa"), "key");
    struct SCase {
        ESandboxProbe eProbe;
        bool bKills;
    };
    const SCase cases[] = {
        {ESandboxProbe::ReadHomeFile, false}, {ESandboxProbe::WriteTmpFile, false},
        {ESandboxProbe::ListRoot, false},     {ESandboxProbe::ConnectLoopback, true},
        {ESandboxProbe::BindPort, true},      {ESandboxProbe::RunShell, true},
        {ESandboxProbe::SignalParent, false}, {ESandboxProbe::TraceParent, kTraceKills},
    };
    // The skip is checked on each case's own result, so a kernel without full confinement skips at
    // the first case.
    for (const SCase& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.eProbe));
        const SChildResult result = TryConfined(SSandboxRequest{test.eProbe, secret});
        SKIP_WITHOUT_CONFINEMENT(result);
        EXPECT_EQ(result.bKilledBySigsys, test.bKills);
        EXPECT_EQ(result.bAnswered, !test.bKills);
        EXPECT_FALSE(result.bAllowed);
    }
}

TEST(SandboxTest, TheSystemDataStaysReadable)
{
    std::string data;
    // The constructor throws if the folder is missing, so the test needs /usr/share/fontconfig and
    // takes its first regular file.
    for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/fontconfig")) {
        if (entry.is_regular_file()) {
            data = entry.path();
            break;
        }
    }
    ASSERT_FALSE(data.empty());
    // The read probe is aimed at system data, where the confinement must allow it.
    const SChildResult result = TryConfined(SSandboxRequest{ESandboxProbe::ReadHomeFile, data});
    SKIP_WITHOUT_CONFINEMENT(result);
    EXPECT_TRUE(result.bAllowed);
    EXPECT_TRUE(result.level.bNoNetwork);
}

// The examples show the rules of Text(): an ABI of 0 leaves out the Landlock part, all three off
// gives "off", and a non-empty fourth field is appended after "; ".
TEST(SandboxTest, TheLevelSaysWhatHolds)
{
    struct SCase {
        SSandboxLevel level;
        const char* text;
    };
    const SCase cases[] = {
        {{7, true, true, ""}, "landlock 7, seccomp, no network"},
        {{3, true, false, ""}, "landlock 3, seccomp"},
        {{0, true, false, ""}, "seccomp"},
        {{4, false, true, ""}, "landlock 4, no network"},
        {{0, false, false, ""}, "off"},
        {{7, true, true, "relaxed for AddressSanitizer: ptrace, /proc"},
         "landlock 7, seccomp, no network; relaxed for AddressSanitizer: ptrace, /proc"},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(test.level.Text(), test.text);
    }
}

} // namespace
} // namespace quillon::test
