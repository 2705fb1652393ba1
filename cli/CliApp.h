// quillon-cli: the headless front end of the conversion run.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quillon {

// Runs the command line (arguments after the program name) and returns the exit
// status: 0 every file converted, 1 a file skipped or the run ended early, 2 a usage error;
// with --summary, 0 every file summarised, 1 a file that does not open.
// Never writes a settings file. With --in-process it loads the engine module,
// which sets up the engine environment, so the process must not hold another.
// Call it before any other thread starts: it takes over Ctrl+C and termination requests.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The run list for the given paths: a folder stands for the PDF files of its
// tree, anything else for itself; paths are made absolute and each is listed once. pSourceNames,
// when given, gets each listed file's path below the argument it came from: its path inside
// the folder, or the file name of a file given by itself.
std::vector<std::string> CollectRunFiles(const std::vector<std::string>& paths,
                                         std::vector<std::string>* pSourceNames = nullptr);

} // namespace quillon
