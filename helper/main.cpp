// quillon-engine: does the PDF work of the program in a process of its own, so a
// document that hangs, exhausts memory or crashes the engine cannot take the program with it.
#include "engine/pdf/EngineGlobals.h"
#include "engine/pdf/EngineServer.h"
#include "helper/FaultInjection.h"
#include "helper/MemoryLimit.h"
#include "helper/Sandbox.h"
#include "helper/SandboxProbes.h"
#include "helper/SeccompFilter.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// A helper whose program has gone (crashed or killed) has nobody left to answer,
// and must not go on working on a document that may never end. The server notices
// at its next reply and removes its unfinished output; this ends a helper that
// never gets that far.
void EndWithTheProgram()
{
    std::thread([] {
        pollfd program{STDIN_FILENO, POLLRDHUP, 0};
        while (poll(&program, 1, -1) < 0 && errno == EINTR) {
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        _exit(1);
    }).detach();
}

bool ParseArguments(int argc, char** argv, bool& bSandbox)
{
    if (argc < 3 || argc > 4 || std::strcmp(argv[1], "--memory-limit-mb") != 0 || std::atoi(argv[2]) <= 0) {
        return false;
    }
    bSandbox = argc == 3;
    return bSandbox || std::strcmp(argv[3], "--no-sandbox") == 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool bSandbox = true;
    if (!ParseArguments(argc, argv, bSandbox)) {
        std::cerr
            << "usage: quillon-engine --memory-limit-mb MB [--no-sandbox] (started by Quillon, speaks on "
               "its standard input and output)\n";
        return 2;
    }
    quillon::ApplyMemoryLimit(std::atoi(argv[2]));
    // Replies get a descriptor of their own, so that nothing printed by accident can break a message.
    const int replyFd = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // Confined before any thread starts and any request is read, so all of them are.
    const quillon::SSandboxLevel level =
        bSandbox ? quillon::ConfineHelper(replyFd) : quillon::SSandboxLevel();
    EndWithTheProgram();
    const quillon::CEngineGlobals engine;
    quillon::SEngineServerHooks hooks;
    if (level.bSeccomp) {
        hooks.takeNotes = quillon::TakeRefusedCalls;
    }
    hooks.serveSandbox = [&level, replyFd](const quillon::SSandboxRequest& request) {
        return quillon::ServeSandboxProbe(request, level, replyFd);
    };
    hooks.beforeConversion = quillon::FaultInjection();
    quillon::ServeEngineRequests(STDIN_FILENO, replyFd, hooks);
    return 0;
}
