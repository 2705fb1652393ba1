/*
 * Keeps the engine's globals alive while the CLI runs on the arguments after the program name.
 */
#include "cli/CliApp.h"
#include "engine/EngineGlobals.h"

#include <iostream>

int main(int argc, char** argv)
{
    const quillon::CEngineGlobals engine;
    return quillon::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
