// The confined helper seen from the program: a forbidden call costs one file, an unlisted one is
// named in the file's diagnostics, and the probes of the sandbox check are denied.
#include "engine/pdf/EngineGlobals.h"
#include "engine/pdf/EngineServer.h"
#include "engine/protocol/HelperConverter.h"
#include "engine/protocol/HelperSandbox.h"
#include "engine/protocol/WireFormat.h"
#include "support/PdfWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace quillon::test {
namespace {

// Sets QUILLON_TEST_FORBIDDEN_CALL for the helpers started meanwhile.
class CForbiddenCall {
public:
    // The third argument 1 overwrites any earlier value. The variable is process-wide, so every
    // helper started while this object lives inherits it.
    explicit CForbiddenCall(const char* call) { setenv("QUILLON_TEST_FORBIDDEN_CALL", call, 1); }
    // Unsetting in the destructor keeps later helpers in the same test process free of the
    // variable.
    ~CForbiddenCall() { unsetenv("QUILLON_TEST_FORBIDDEN_CALL"); }
    // Copying is deleted so that a copy's destructor cannot unset the variable while the original
    // is still in scope.
    CForbiddenCall(const CForbiddenCall&) = delete;
    CForbiddenCall& operator=(const CForbiddenCall&) = delete;
};

// The level a real helper reports; empty when it does not answer.
std::string HelperLevel(int& nAbi)
{
    CEngineProcess process(QUILLON_ENGINE_PATH, 512);
    const std::optional<SSandboxReply> reply = AskSandbox(process, SSandboxRequest{}, 10000);
    // With no reply, the ABI is 0 and the text empty, so the skip macro below always skips.
    nAbi = reply ? reply->nLandlockAbi : 0;
    return reply ? reply->strLevel : std::string();
}

// The macro declares nAbi and strLevel in the test body, where a test may use them after it. The
// test is skipped unless the ABI is at least 6 and the level names seccomp.
#define SKIP_WITHOUT_CONFINEMENT()                                                                           \
    int nAbi = 0;                                                                                            \
    const std::string strLevel = HelperLevel(nAbi);                                                          \
    if (nAbi < 6 || strLevel.find("seccomp") == std::string::npos) {                                         \
        GTEST_SKIP() << "the helper's confinement here: " << strLevel;                                       \
    }

class SandboxedHelperTest : public ::testing::Test {
protected:
    CTempDir m_dir;
    SEngineLimits m_limits{60, 512};

    // Writes a one-page PDF name.pdf and converts it in place to name.txt with default options,
    // through the given converter.
    SFileOutcome Convert(CHelperConverter& converter, const std::string& name)
    {
        const std::string pdf = WritePdf(m_dir.File(name + ".pdf"), SimpleDoc(1));
        return converter.ConvertFile(SConvertJob::InPlace(pdf, m_dir.File(name + ".txt")),
                                     ConversionOptions(), {});
    }
};

// The forbidden program, were it started, would make no progress: the file would end NoProgress;
// refused without a kill, the file would convert.
TEST_F(SandboxedHelperTest, AKilledCallCostsTheFileAndTheNextGetsANewHelper)
{
    SKIP_WITHOUT_CONFINEMENT();
    // This test uses its own limits instead of m_limits and the faulty engine binary that reads
    // the variable.
    CHelperConverter converter(QUILLON_ENGINE_FAULTY_PATH, SEngineLimits{5, 512});
    {
        // The inner scope ends before "next", so the helper started for it runs without the
        // forbidden call.
        const CForbiddenCall call("execve");
        EXPECT_EQ(Convert(converter, "first").eResult, EFileResult::EngineFailed);
    }
    // After the failure, 0 shows the converter holds no helper; "next" must start a new one.
    EXPECT_EQ(converter.HelperProcessId(), 0);
    const SFileOutcome next = Convert(converter, "next");
    EXPECT_EQ(next.eResult, EFileResult::Converted);
    // The new helper's file carries none of the first file's diagnostics.
    EXPECT_TRUE(next.arrDiagnostics.empty());
}

TEST_F(SandboxedHelperTest, AnUnlistedCallFailsAndIsNamedOnceInTheFilesDiagnostics)
{
    SKIP_WITHOUT_CONFINEMENT();
    // The variable stays set for both files. Each outcome names the refused call once, so
    // diagnostics are per file and do not pile up across files.
    const CForbiddenCall call("unlisted");
    CHelperConverter converter(QUILLON_ENGINE_FAULTY_PATH, m_limits);
    for (const char* name : {"first", "second"}) {
        const SFileOutcome outcome = Convert(converter, name);
        EXPECT_EQ(outcome.eResult, EFileResult::Converted);
        EXPECT_EQ(outcome.arrDiagnostics,
                  std::vector<std::string>{"the sandbox refused the system call syslog 1 time"});
    }
}

TEST_F(SandboxedHelperTest, TheHelperDeniesWhatItHasNoBusinessWith)
{
    SKIP_WITHOUT_CONFINEMENT();
    // rfind with position 0 is a starts-with check, so text after "no network" does not fail it.
    EXPECT_EQ(strLevel.rfind("landlock " + std::to_string(nAbi) + ", seccomp, no network", 0), 0u)
        << strLevel;
    for (const ESandboxProbe eProbe :
         {ESandboxProbe::ConnectLoopback, ESandboxProbe::BindPort, ESandboxProbe::RunShell,
          ESandboxProbe::SignalParent, ESandboxProbe::TraceParent}) {
        SCOPED_TRACE(static_cast<int>(eProbe));
        // A fresh helper for each probe, since a killed probe ends its helper.
        CEngineProcess process(QUILLON_ENGINE_PATH, 512);
        const std::optional<SSandboxReply> reply = AskSandbox(process, SSandboxRequest{eProbe, ""}, 10000);
        // Passes when there is no reply, as after a kill, or when the reply denies.
        EXPECT_FALSE(reply && reply->bAllowed);
    }
}

TEST_F(SandboxedHelperTest, WithoutTheSandboxTheHelperSaysOffAndCanSignalItsParent)
{
    // With false as its third argument, this helper is expected to report "off" and allow the
    // signal probe.
    CEngineProcess process(QUILLON_ENGINE_PATH, 512, false);
    signal(SIGURG, SIG_IGN);
    const std::optional<SSandboxReply> reply =
        AskSandbox(process, SSandboxRequest{ESandboxProbe::SignalParent, ""}, 10000);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->strLevel, "off");
    EXPECT_TRUE(reply->bAllowed);
}

// A process that serves requests without the helper's hook, as the fuzz target does, tries no probe.
TEST(SandboxProbeServing, WithoutTheHelpersHookTheProbesAreNotAvailable)
{
    const CEngineGlobals engine;
    int fds[2];
    // Both ends are local. The request goes in on fds[0], the server reads and writes on fds[1],
    // and the reply is read back on fds[0].
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    const std::string request = EncodeRequest(SSandboxRequest{ESandboxProbe::SignalParent, ""});
    ASSERT_TRUE(SendAll(fds[0], request));
    // Shutting down the write side gives the server end of input after this one request, so
    // ServeEngineRequests returns instead of waiting.
    shutdown(fds[0], SHUT_WR);
    ServeEngineRequests(fds[1], fds[1]);
    CFrameReader reader(fds[0]);
    std::string payload;
    ASSERT_EQ(reader.Read(5000, payload), EReadStatus::Frame);
    const std::optional<EngineReply> reply = DecodeReply(payload);
    ASSERT_TRUE(reply && std::holds_alternative<SSandboxReply>(*reply));
    // Served without the helper's hook, the reply carries kSandboxNotAvailable and denies.
    EXPECT_EQ(std::get<SSandboxReply>(*reply).strLevel, kSandboxNotAvailable);
    EXPECT_FALSE(std::get<SSandboxReply>(*reply).bAllowed);
    close(fds[0]);
    close(fds[1]);
}

} // namespace
} // namespace quillon::test
