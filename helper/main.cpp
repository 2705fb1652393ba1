// quillon-engine: does the PDF work of the program in a process of its own, so a
// document that hangs, exhausts memory or crashes the engine cannot take the program with it.
#include "engine/EngineGlobals.h"
#include "engine/EngineServer.h"
#include "helper/MemoryLimit.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--memory-limit-mb") != 0 || std::atoi(argv[2]) <= 0) {
        std::cerr << "usage: quillon-engine --memory-limit-mb MB (started by Quillon, speaks on its standard "
                     "input and output)\n";
        return 2;
    }
    quillon::ApplyMemoryLimit(std::atoi(argv[2]));
    const quillon::CEngineGlobals engine;
    // Replies get a descriptor of their own, so that nothing printed by accident can break a message.
    const int replyFd = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    quillon::ServeEngineRequests(STDIN_FILENO, replyFd);
    return 0;
}
