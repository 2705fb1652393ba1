#include "helper/SandboxProbes.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillon {
namespace {

bool ReadFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char byte = 0;
    const bool bRead = read(fd, &byte, 1) >= 0;
    close(fd);
    return bRead;
}

bool WriteTmpFile()
{
    const std::string path = "/tmp/quillon-sandbox-probe-" + std::to_string(getpid());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    close(fd);
    unlink(path.c_str());
    return true;
}

bool ListRoot()
{
    DIR* dir = opendir("/");
    if (dir == nullptr) {
        return false;
    }
    const bool bListed = readdir(dir) != nullptr;
    closedir(dir);
    return bListed;
}

sockaddr_in Loopback(in_port_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Connecting counts as allowed when the network stack got to answer: a refused connection
// means nothing stopped the attempt.
bool ConnectLoopback()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const sockaddr_in address = Loopback(1);
    const int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    const bool bReached = result == 0 || errno == ECONNREFUSED;
    close(fd);
    return bReached;
}

bool BindPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const sockaddr_in address = Loopback(0);
    const bool bBound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return bBound;
}

// Runs /bin/sh in place of the helper, without a child the filter would have to allow: a shell
// that does start writes the reply the helper would have written, "allowed", and ends. A refused
// start returns here; a killed helper counts as denied with the caller.
bool RunShell(const SSandboxLevel& level, int replyFd)
{
    const std::string frame = EncodeReply(SSandboxReply{level.Text(), level.nLandlockAbi, true});
    std::string script = "printf '";
    for (const unsigned char byte : frame) {
        char octal[8];
        std::snprintf(octal, sizeof(octal), "\\%03o", byte);
        script += octal;
    }
    script += "' >&" + std::to_string(replyFd);
    const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
    const char* envp[] = {nullptr};
    execve("/bin/sh", const_cast<char* const*>(argv), const_cast<char* const*>(envp));
    return false;
}

bool Try(const SSandboxRequest& request, const SSandboxLevel& level, int replyFd)
{
    switch (request.eProbe) {
    case ESandboxProbe::None:
        return false;
    case ESandboxProbe::ReadHomeFile:
        return ReadFile(request.strPath);
    case ESandboxProbe::WriteTmpFile:
        return WriteTmpFile();
    case ESandboxProbe::ListRoot:
        return ListRoot();
    case ESandboxProbe::ConnectLoopback:
        return ConnectLoopback();
    case ESandboxProbe::BindPort:
        return BindPort();
    case ESandboxProbe::RunShell:
        return RunShell(level, replyFd);
    case ESandboxProbe::SignalParent:
        return kill(getppid(), SIGURG) == 0;
    case ESandboxProbe::TraceParent:
        // Seized, the parent is never stopped; the tie ends with the helper.
        return ptrace(PTRACE_SEIZE, getppid(), nullptr, nullptr) == 0;
    }
    return false;
}

} // namespace

SSandboxReply ServeSandboxProbe(const SSandboxRequest& request, const SSandboxLevel& level, int replyFd)
{
    return SSandboxReply{level.Text(), level.nLandlockAbi, Try(request, level, replyFd)};
}

} // namespace quillon
