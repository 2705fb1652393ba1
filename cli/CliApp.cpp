#include "cli/CliApp.h"

#include "cli/CliArguments.h"
#include "cli/ConsoleHost.h"
#include "cli/InterruptWatch.h"
#include "engine/ConvertRun.h"
#include "engine/EngineGlobals.h"
#include "engine/FileConverter.h"
#include "engine/HelperConverter.h"
#include "platform/FileSystem.h"
#include "platform/FolderWalk.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unordered_set>

namespace quillon {
namespace {

constexpr int kExitConverted = 0;
constexpr int kExitSkipped = 1;
constexpr int kExitUsage = 2;

// The first line of a file, without its line end.
std::optional<std::string> ReadFirstLine(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || (!std::getline(in, line) && !in.eof())) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// Passwords come from the environment or from files, never from the argument list, which other users can see.
std::string ReadPasswords(const SCliCommand& command, ConversionOptions& options)
{
    if (const char* owner = std::getenv("QUILLON_OWNER_PASSWORD")) {
        options.m_strOwnerPassword = owner;
    }
    if (const char* user = std::getenv("QUILLON_USER_PASSWORD")) {
        options.m_strUserPassword = user;
    }
    const std::pair<const std::optional<std::string>*, std::string*> files[] = {
        {&command.strOwnerPasswordFile, &options.m_strOwnerPassword},
        {&command.strUserPasswordFile, &options.m_strUserPassword},
    };
    for (const auto& [pFile, pPassword] : files) {
        if (!*pFile) {
            continue;
        }
        const std::optional<std::string> password = ReadFirstLine(**pFile);
        if (!password) {
            return "cannot read the password file " + **pFile;
        }
        *pPassword = *password;
    }
    return {};
}

// The options of the run, or an error text.
std::string BuildOptions(const SCliCommand& command, ConversionOptions& options)
{
    if (command.strSettingsPath) {
        if (!std::ifstream(*command.strSettingsPath)) {
            return "cannot read the settings file " + *command.strSettingsPath;
        }
        LoadSettings(options, *command.strSettingsPath);
    }
    for (const auto& change : command.arrChanges) {
        change(options);
    }
    return ReadPasswords(command, options);
}

// Runs Poppler in this process, with the one engine environment a process needs.
class CLocalConverter : public CInProcessConverter {
private:
    CEngineGlobals m_engine;
};

SRunSummary RunInProcess(const std::vector<std::string>& runFiles, const ConversionOptions& options,
                         CConsoleHost& host)
{
    CLocalConverter converter;
    CConvertRun run(host, converter);
    return run.OnStartConvert(runFiles, options);
}

SRunSummary RunInHelper(const std::vector<std::string>& runFiles, const ConversionOptions& options,
                        const SCliCommand& command, CConsoleHost& host, CInterruptWatch& interrupts)
{
    const SEngineLimits limits =
        command.strSettingsPath ? LoadEngineLimits(*command.strSettingsPath) : SEngineLimits();
    CHelperConverter converter(GetExecutableDir() + "quillon-engine", limits);
    interrupts.SetCleanUp([&converter] { converter.Abort(); });
    CConvertRun run(host, converter);
    const SRunSummary summary = run.OnStartConvert(runFiles, options);
    interrupts.SetCleanUp({});
    return summary;
}

int UsageError(std::ostream& err, const std::string& error)
{
    err << "quillon-cli: " << error << "\n\n" << CliUsage();
    return kExitUsage;
}

} // namespace

std::vector<std::string> CollectRunFiles(const std::vector<std::string>& paths)
{
    std::vector<std::string> runFiles;
    std::unordered_set<std::string> seen;
    const auto add = [&](const std::string& path) {
        std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
        if (seen.insert(absolute).second) {
            runFiles.push_back(std::move(absolute));
        }
    };
    for (const std::string& path : paths) {
        if (IsDirectory(path)) {
            WalkPdfFiles(path, add);
        } else {
            add(path);
        }
    }
    return runFiles;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CInterruptWatch interrupts;
    const SCliCommand command = ParseCliArguments(args);
    switch (command.eAction) {
    case SCliCommand::ShowHelp:
        out << CliUsage();
        return kExitConverted;
    case SCliCommand::ShowVersion:
        out << "quillon-cli " << QUILLON_VERSION << "\n";
        return kExitConverted;
    case SCliCommand::UsageError:
        return UsageError(err, command.strError);
    case SCliCommand::Convert:
        break;
    }
    ConversionOptions options;
    if (const std::string error = BuildOptions(command, options); !error.empty()) {
        return UsageError(err, error);
    }
    CConsoleHost host(out, err, command.bOpenResult);
    const std::vector<std::string> runFiles = CollectRunFiles(command.arrPaths);
    const SRunSummary summary = command.bInProcess
                                    ? RunInProcess(runFiles, options, host)
                                    : RunInHelper(runFiles, options, command, host, interrupts);
    const bool bAllConverted = !summary.bEndedEarly && summary.nConverted == summary.nFiles;
    return bAllConverted ? kExitConverted : kExitSkipped;
}

} // namespace quillon
