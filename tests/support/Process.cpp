/*
 * Starts another program and collects its output and exit code, and lists a process's children.
 * RunProcess puts the extra "NAME=value" entries before the inherited environment and spawns
 * argv[0] through PATH with stdout and stderr on two pipes. It then closes its own write ends,
 * drains both pipes until they close while the optional watcher thread gets the process id, joins
 * that thread and reaps the child. ChildProcesses reads each /proc/<pid>/stat and keeps the ids
 * whose parent field matches.
 */
#include "support/Process.h"

#include "platform/ProcessArgs.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quillon::test {
namespace {

// Reads both pipes until both are closed, so neither child stream can fill up and block.
void Drain(int outFd, int errFd, SProcessResult& result)
{
    // Both descriptors are polled together, so a child that fills stderr while the parent waits on
    // stdout cannot block.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* targets[2] = {&result.strOut, &result.strErr};
    int nOpen = 2;
    while (nOpen > 0 && poll(fds, 2, -1) >= 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                targets[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --nOpen;
            }
        }
    }
}

} // namespace

SProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                          const std::function<void(pid_t)>& whileRunning)
{
    SProcessResult result;
    std::vector<std::string> args = argv;
    std::vector<std::string> env = extraEnv;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        env.emplace_back(*entry);
    }
    int outPipe[2];
    int errPipe[2];
    // O_CLOEXEC keeps the pipe ends out of the child. dup2 gives fds 1 and 2 fresh descriptors
    // without that flag, so only they survive the exec.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    pid_t pid = 0;
    // The temporary vectors from NullTerminated live until the end of this full expression, which
    // covers the whole spawn call.
    const int spawnError = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, NullTerminated(args).data(),
                                        NullTerminated(env).data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends: otherwise the pipes never reach end of file and Drain
    // waits forever. When the spawn fails, these closes let Drain finish at once and leave
    // nExitCode at -1.
    close(outPipe[1]);
    close(errPipe[1]);
    std::thread watcher;
    if (spawnError == 0 && whileRunning) {
        watcher = std::thread(whileRunning, pid);
    }
    Drain(outPipe[0], errPipe[0], result);
    if (watcher.joinable()) {
        watcher.join();
    }
    int status = 0;
    if (spawnError == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.nExitCode = WEXITSTATUS(status);
    }
    return result;
}

std::vector<pid_t> ChildProcesses(pid_t parent)
{
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // Fields after the command name, which may hold spaces: state, then the parent's id.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == parent) {
            children.push_back(static_cast<pid_t>(std::stoi(entry.path().filename())));
        }
    }
    return children;
}

} // namespace quillon::test
