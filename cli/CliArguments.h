// The command line of quillon-cli.
#pragma once

#include "cli/RunShard.h"
#include "engine/run/ConversionOptions.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

struct SCliCommand {
    enum EAction { Convert, PrintSummary, SummarizeReports, CheckSandbox, ShowHelp, ShowVersion, UsageError };

    EAction eAction = Convert;
    std::string strError; // for UsageError
    std::optional<std::string> strSettingsPath;
    std::optional<std::string> strOwnerPasswordFile;
    std::optional<std::string> strUserPasswordFile;
    bool bOpenResult = false;
    bool bInProcess = false;     // the engine inside this process, for measuring and debugging
    bool bVerbose = false;       // the PDF engine's own error texts too
    bool bQuiet = false;         // no status lines and no closing line; messages still
    bool bMakeOutputDir = false; // --mkdir: a missing output folder is created, not refused
    // The run report's file; "-" for standard output.
    std::optional<std::string> strReportPath;
    // Option changes in the order given, applied over the loaded settings.
    std::vector<std::function<void(ConversionOptions&)>> arrChanges;
    // --shard I/N: of the whole list, only the files at positions p with p % N == I.
    std::optional<SShard> shard;
    // --files-from: a list of more paths, taken after arrPaths; "-" for standard input.
    std::optional<std::string> strFilesFrom;
    bool bNullSeparated = false; // --null: the list's paths end in NUL bytes, not in line ends
    // The PDF files and folders; for SummarizeReports, the report files.
    std::vector<std::string> arrPaths;
};

// Parses the arguments after the program name.
SCliCommand ParseCliArguments(const std::vector<std::string>& args);

// The short usage text.
std::string CliUsage();

} // namespace quillon
