#include "cli/SandboxCheck.h"

#include "engine/protocol/EngineProcess.h"
#include "engine/protocol/HelperSandbox.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace quillon {
namespace {

// A confined helper answers at once; one that is killed for its attempt ends as quickly.
constexpr std::int64_t kProbeTimeoutMs = 10'000;

struct SAttempt {
    ESandboxProbe eProbe;
    const char* szWhat;
};

constexpr SAttempt kAttempts[] = {
    {ESandboxProbe::ReadHomeFile, "read a file in the home folder"},
    {ESandboxProbe::WriteTmpFile, "write a file in /tmp"},
    {ESandboxProbe::ListRoot, "list /"},
    {ESandboxProbe::ConnectLoopback, "connect to 127.0.0.1"},
    {ESandboxProbe::BindPort, "bind a port"},
    {ESandboxProbe::RunShell, "run /bin/sh"},
    {ESandboxProbe::SignalParent, "send a signal to its parent"},
    {ESandboxProbe::TraceParent, "trace its parent"},
};

// A file of the user's that the helper must not read: made for the check in the home folder,
// so the attempt never depends on what the folder holds, and removed with this holder.
class CHomeFile {
public:
    CHomeFile()
    {
        const char* szHome = std::getenv("HOME");
        if (szHome == nullptr || *szHome == '\0') {
            m_strError = "HOME is not set";
            return;
        }
        std::string path = std::string(szHome) + "/.quillon-sandbox-check-XXXXXX";
        const int fd = mkstemp(path.data());
        const bool bWritten = fd >= 0 && write(fd, "x", 1) == 1;
        const int nError = errno;
        if (fd >= 0) {
            close(fd);
        }
        if (!bWritten) {
            m_strError = std::string(szHome) + ": " + std::strerror(nError);
            if (fd >= 0) {
                unlink(path.c_str());
            }
            return;
        }
        m_strPath = path;
    }
    ~CHomeFile()
    {
        if (!m_strPath.empty()) {
            unlink(m_strPath.c_str());
        }
    }
    CHomeFile(const CHomeFile&) = delete;
    CHomeFile& operator=(const CHomeFile&) = delete;

    const std::string& Path() const { return m_strPath; }
    const std::string& Error() const { return m_strError; }

private:
    std::string m_strPath;
    std::string m_strError;
};

} // namespace

std::string SandboxLevelLine(const std::string& enginePath, const SEngineLimits& limits)
{
    CEngineProcess process(enginePath, limits.nMemoryLimitMb, limits.bSandbox);
    const std::optional<SSandboxReply> reply = AskSandbox(process, SSandboxRequest{}, kProbeTimeoutMs);
    return "sandbox: " + (reply ? reply->strLevel : std::string("unknown, the PDF engine did not answer"));
}

int CheckSandbox(const std::string& enginePath, const SEngineLimits& limits, std::ostream& out,
                 std::ostream& err)
{
    if (!limits.bSandbox) {
        err << "quillon-cli: the sandbox is off ([Engine] Sandbox=0): nothing to check\n";
        return 1;
    }
    CEngineProcess process(enginePath, limits.nMemoryLimitMb, limits.bSandbox);
    const std::optional<SSandboxReply> level = AskSandbox(process, SSandboxRequest{}, kProbeTimeoutMs);
    if (!level) {
        err << "quillon-cli: the PDF engine did not start\n";
        return 1;
    }
    out << "sandbox: " << level->strLevel << "\n";
    if (level->nLandlockAbi == 0) {
        err << "quillon-cli: this kernel offers no Landlock: the helper cannot be kept from the files\n";
        return 1;
    }
    const CHomeFile homeFile;
    if (!homeFile.Error().empty()) {
        err << "quillon-cli: cannot make a file to try in the home folder: " << homeFile.Error() << "\n";
        return 1;
    }
    bool bAllDenied = true;
    for (const SAttempt& attempt : kAttempts) {
        // A helper killed for its attempt was denied; the next attempt starts a new one. One that
        // hangs in it was not stopped.
        bool bTimedOut = false;
        const std::optional<SSandboxReply> reply = AskSandbox(
            process, SSandboxRequest{attempt.eProbe, homeFile.Path()}, kProbeTimeoutMs, &bTimedOut);
        const bool bDenied = reply ? !reply->bAllowed : !bTimedOut;
        out << attempt.szWhat << ": " << (bDenied ? "denied" : "ALLOWED") << "\n";
        bAllDenied = bAllDenied && bDenied;
    }
    return bAllDenied ? 0 : 1;
}

} // namespace quillon
