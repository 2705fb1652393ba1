#include "engine/protocol/EngineProcess.h"

#include "engine/protocol/WireFormat.h"
#include "platform/ProcessArgs.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quillon {
namespace {

// The program's environment without the passwords quillon-cli may have been given there:
// they reach the helper over its socket only; OCR's thread limit is the helper's own.
std::vector<std::string> HelperEnvironment()
{
    const std::string threads = std::string(kOcrThreadsVariable) + "=";
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (text.rfind("QUILLON_OWNER_PASSWORD=", 0) != 0 && text.rfind("QUILLON_USER_PASSWORD=", 0) != 0 &&
            text.rfind(threads, 0) != 0) {
            env.emplace_back(text);
        }
    }
    env.push_back(threads + kOcrThreads);
    return env;
}

} // namespace

CEngineProcess::CEngineProcess(std::string helperPath, int nMemoryLimitMb, bool bSandbox)
    : m_strHelperPath(std::move(helperPath)), m_nMemoryLimitMb(nMemoryLimitMb), m_bSandbox(bSandbox)
{
}

CEngineProcess::~CEngineProcess()
{
    End();
}

void CEngineProcess::End()
{
    if (ProcessId() > 0) {
        Reap(true);
    }
}

pid_t CEngineProcess::ProcessId() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_pid;
}

bool CEngineProcess::Start()
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        return false;
    }
    std::vector<std::string> args = {m_strHelperPath, "--memory-limit-mb", std::to_string(m_nMemoryLimitMb)};
    if (!m_bSandbox) {
        args.emplace_back("--no-sandbox");
    }
    std::vector<std::string> env = HelperEnvironment();
    // Held through the start, so that a Close meanwhile either prevents the helper or ends it.
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bClosed) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, m_strHelperPath.c_str(), &actions, nullptr,
                                  NullTerminated(args).data(), NullTerminated(env).data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (error != 0) {
        close(fds[0]);
        return false;
    }
    m_pid = pid;
    m_fd = fds[0];
    m_reader = CFrameReader(m_fd);
    return true;
}

bool CEngineProcess::Prepare()
{
    return ProcessId() != 0 || Start();
}

bool CEngineProcess::Send(const EngineRequest& request, std::span<const int> fds)
{
    const std::string frame = EncodeRequest(request);
    // A helper that ended while it waited for work costs no file: a new one gets the request.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Prepare()) {
            return false;
        }
        if (SendFrame(m_fd, frame, fds)) {
            return true;
        }
        Reap(true);
    }
    return false;
}

CEngineProcess::SReceived CEngineProcess::Receive(std::int64_t timeoutMs)
{
    if (ProcessId() == 0) {
        return {std::nullopt, EEnd::Failed};
    }
    std::string payload;
    switch (m_reader.Read(timeoutMs, payload)) {
    case EReadStatus::Frame:
        if (std::optional<EngineReply> reply = DecodeReply(payload)) {
            return {std::move(reply), EEnd::None};
        }
        Reap(true);
        return {std::nullopt, EEnd::Failed};
    case EReadStatus::Timeout:
        Reap(true);
        return {std::nullopt, EEnd::NoProgress};
    case EReadStatus::Closed:
    case EReadStatus::Damaged:
        break;
    }
    return {std::nullopt, Reap(true)};
}

void CEngineProcess::Kill()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
    }
}

void CEngineProcess::Close()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_bClosed = true;
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
    }
}

// Ends the helper (killing it when asked) and tells how it ended.
CEngineProcess::EEnd CEngineProcess::Reap(bool bKill)
{
    pid_t pid = 0;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        pid = m_pid;
        if (pid <= 0) {
            return EEnd::Failed; // nothing runs; kill(0) would hit our own process group
        }
        if (bKill) {
            kill(pid, SIGKILL);
        }
    }
    // Wait without reaping first, so that Kill never meets a process id that is already reused.
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pid = 0;
        close(m_fd);
        m_fd = -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const bool bOutOfMemory = WIFEXITED(status) && WEXITSTATUS(status) == kEngineExitOutOfMemory;
    return bOutOfMemory ? EEnd::OutOfMemory : EEnd::Failed;
}

} // namespace quillon
