#include "cli/CliApp.h"

#include "cli/CliArguments.h"
#include "cli/ConsoleHost.h"
#include "cli/InProcessEngine.h"
#include "cli/InterruptWatch.h"
#include "cli/RunReport.h"
#include "cli/StatusLines.h"
#include "cli/SummaryPrinter.h"
#include "engine/protocol/HelperConverter.h"
#include "engine/protocol/HelperFacts.h"
#include "engine/run/ConvertRun.h"
#include "engine/run/ConverterLanes.h"
#include "engine/run/FileConverter.h"
#include "engine/run/OcrLanguages.h"
#include "engine/run/OutputRecord.h"
#include "engine/run/RunRules.h"
#include "generated/Version.h"
#include "platform/FileSystem.h"
#include "platform/FolderWalk.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <unistd.h>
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
    const std::string storedLanguage = options.m_strOcrLanguage;
    for (const auto& change : command.arrChanges) {
        change(options);
    }
    // The language of a run that reads scanned pages, or one named on the command line, must be
    // installed; otherwise every scanned file would fail alike.
    if (options.m_nReadScannedPages == 0 || options.m_strOcrLanguage != storedLanguage) {
        if (std::string problem = OcrLanguageProblem(options.m_strOcrLanguage); !problem.empty()) {
            return problem;
        }
    }
    // Messages are lines on standard error here, never boxes to leave out.
    options.m_nReportProblems = 0;
    return ReadPasswords(command, options);
}

// Converts the run files in the lanes; the exit status. An interrupt ends the run's files at once.
int Convert(const SCliCommand& command, const ConversionOptions& options, CConverterLanes& lanes,
            std::ostream& out, std::ostream& err, CInterruptWatch& interrupts)
{
    std::vector<std::string> sourceNames;
    const std::vector<std::string> runFiles = CollectRunFiles(command.arrPaths, &sourceNames);
    const bool bReportToOut = command.strReportPath == "-";
    std::ofstream reportFile;
    if (command.strReportPath && !bReportToOut) {
        reportFile.open(*command.strReportPath, std::ios::binary | std::ios::app);
        if (!reportFile) {
            err << "quillon-cli: cannot write the report file " << *command.strReportPath << "\n";
            return kExitUsage;
        }
    }
    std::optional<CRunReport> report;
    if (command.strReportPath) {
        report.emplace(bReportToOut ? out : reportFile, runFiles);
    }
    CStatusLines status(bReportToOut ? err : out, err, command.bQuiet);
    CConsoleHost host(status, err, report ? &*report : nullptr, command.bOpenResult, command.bVerbose);
    // A terminal the user watches gets the progress line; a file or a pipe gets the status lines.
    if (!command.bQuiet && &err == &std::cerr && isatty(STDERR_FILENO) == 1) {
        host.ShowProgressLine(static_cast<int>(runFiles.size()));
    }
    CConvertRun run(host, lanes);
    interrupts.SetCleanUp([&run, &report] {
        run.AbortRun();
        if (report) {
            report->StopInWork();
        }
    });
    const SRunSummary summary = run.OnStartConvert(runFiles, options, std::move(sourceNames));
    host.EndProgressLine();
    interrupts.SetCleanUp({});
    status.OnRunEnded(summary);
    const bool bAllDone = !summary.bEndedEarly && summary.nConverted + summary.nUpToDate == summary.nFiles;
    return bAllDone ? kExitConverted : kExitSkipped;
}

int ConvertInProcess(const SCliCommand& command, const ConversionOptions& options, std::ostream& out,
                     std::ostream& err, CInterruptWatch& interrupts)
{
    std::string error;
    const std::unique_ptr<IFileConverter> pConverter = LoadInProcessConverter(error);
    if (!pConverter) {
        err << "quillon-cli: " << error << "\n";
        return kExitSkipped; // nothing was converted
    }
    CConverterLanes lanes(*pConverter); // one engine environment serves one file at a time
    return Convert(command, options, lanes, out, err, interrupts);
}

int ConvertInHelper(const SCliCommand& command, const ConversionOptions& options, std::ostream& out,
                    std::ostream& err, CInterruptWatch& interrupts)
{
    const SEngineLimits limits =
        command.strSettingsPath ? LoadEngineLimits(*command.strSettingsPath) : SEngineLimits();
    const std::string enginePath = GetExecutableDir() + "quillon-engine";
    CConverterLanes lanes([&] { return std::make_unique<CHelperConverter>(enginePath, limits); },
                          kMaxParallelConversions);
    lanes.Prepare(ParallelConversions(options)); // the helpers start up while the run list is collected
    return Convert(command, options, lanes, out, err, interrupts);
}

// The facts come from the helper under its default limits, as the window's summary has them.
int Summarize(const SCliCommand& command, std::ostream& out, std::ostream& err)
{
    CHelperFacts facts(GetExecutableDir() + "quillon-engine", SEngineLimits());
    const bool bAllOpened = PrintSummaries(
        CollectRunFiles(command.arrPaths),
        [&facts](const std::string& path) { return facts.ReadWithText(path); }, command.bVerbose, out, err);
    return bAllOpened ? kExitConverted : kExitSkipped;
}

int UsageError(std::ostream& err, const std::string& error)
{
    err << "quillon-cli: " << error << "\n\n" << CliUsage();
    return kExitUsage;
}

} // namespace

std::vector<std::string> CollectRunFiles(const std::vector<std::string>& paths,
                                         std::vector<std::string>* pSourceNames)
{
    std::vector<std::string> runFiles;
    std::unordered_set<std::string> seen;
    const auto add = [&](const std::string& path, std::string sourceName) {
        // Without a working folder a relative path stays as given, so its message still names it.
        std::string absolute = MakeAbsolutePath(path);
        absolute = absolute.empty() ? path : absolute;
        if (seen.insert(absolute).second) {
            runFiles.push_back(std::move(absolute));
            if (pSourceNames != nullptr) {
                pSourceNames->push_back(std::move(sourceName));
            }
        }
    };
    for (const std::string& path : paths) {
        if (IsDirectory(path)) {
            WalkPdfFiles(path, [&](const std::string& file) {
                add(file, std::filesystem::path(file).lexically_relative(path).string());
            });
        } else {
            add(path, OwnSourceName(path));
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
        out << "quillon-cli " << kProductVersion << "\n";
        return kExitConverted;
    case SCliCommand::UsageError:
        return UsageError(err, command.strError);
    case SCliCommand::PrintSummary:
        return Summarize(command, out, err);
    case SCliCommand::Convert:
        break;
    }
    ConversionOptions options;
    if (const std::string error = BuildOptions(command, options); !error.empty()) {
        return UsageError(err, error);
    }
    return command.bInProcess ? ConvertInProcess(command, options, out, err, interrupts)
                              : ConvertInHelper(command, options, out, err, interrupts);
}

} // namespace quillon
