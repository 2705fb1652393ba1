#include "cli/CliApp.h"

#include "cli/CliArguments.h"
#include "cli/ConsoleHost.h"
#include "cli/InProcessEngine.h"
#include "cli/InterruptWatch.h"
#include "cli/PathList.h"
#include "cli/ReportSummary.h"
#include "cli/RunReport.h"
#include "cli/RunShard.h"
#include "cli/SandboxCheck.h"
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
#include "platform/IniFile.h"
#include "util/AsciiCase.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

// How long an interrupted run may take to give its files their lines before the program ends.
constexpr std::chrono::seconds kAbortedRunWait{5};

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

// Why the report may not be appended to path, or empty: appended to a PDF file, it would damage it.
std::string ReportPathProblem(const std::string& path)
{
    const bool bPdfName =
        path.size() >= 4 && EqualsNoCase(std::string_view(path).substr(path.size() - 4), ".pdf");
    std::error_code ec;
    std::string header(5, '\0');
    // Only a regular file is read: a terminal or a pipe would wait for input.
    const bool bPdfBytes = std::filesystem::is_regular_file(path, ec) &&
                           std::ifstream(path, std::ios::binary).read(header.data(), 5) && header == "%PDF-";
    return bPdfName || bPdfBytes ? "--report: " + path + " names a PDF file" : "";
}

// Why the output folder cannot be used as given, or empty. A missing one is made under --mkdir; without
// it, a typo would write the outputs beside the PDF files.
std::string OutputDirProblem(const SCliCommand& command, const std::string& dir)
{
    if (dir.empty() || IsDirectory(dir)) {
        return {};
    }
    if (PathExists(dir)) {
        return "--output-dir: " + dir + " is not a folder";
    }
    return command.bMakeOutputDir ? "" : "--output-dir: " + dir + " does not exist; --mkdir creates it";
}

// Creates the output folder --mkdir asks for and makes its path absolute, as the report's outputs are;
// an error text when it cannot be created.
std::string PrepareOutputDir(std::string& dir)
{
    if (dir.empty()) {
        return {};
    }
    if (std::error_code ec; !CreateFolderPath(dir, &ec)) {
        return "cannot create the output folder " + dir + ": " + ec.message();
    }
    if (const std::string absolute = MakeAbsolutePath(dir); !absolute.empty()) {
        dir = absolute;
    }
    return {};
}

// The options of the run, or an error text.
std::string BuildOptions(const SCliCommand& command, ConversionOptions& options)
{
    if (command.strReportPath && *command.strReportPath != "-") {
        if (std::string problem = ReportPathProblem(*command.strReportPath); !problem.empty()) {
            return problem;
        }
    }
    if (command.strSettingsPath) {
        if (IsDirectory(*command.strSettingsPath)) {
            return "--settings: " + *command.strSettingsPath + " is a folder";
        }
        if (!std::ifstream(*command.strSettingsPath)) {
            return "cannot read the settings file " + *command.strSettingsPath;
        }
        LoadSettings(options, CIniFile(*command.strSettingsPath));
    }
    const std::string storedLanguage = options.m_strOcrLanguage;
    for (const auto& change : command.arrChanges) {
        change(options);
    }
    if (std::string problem = OutputDirProblem(command, options.m_strOutputDir); !problem.empty()) {
        return problem;
    }
    // The language of a run that reads scanned pages, or one named on the command line, must be
    // installed; otherwise every scanned file would fail alike.
    if (ReadsScannedPages(options) || options.m_strOcrLanguage != storedLanguage) {
        if (std::string problem = OcrLanguageProblem(options.m_strOcrLanguage); !problem.empty()) {
            return problem;
        }
    }
    // Messages are lines on standard error here, never boxes to leave out.
    options.m_nReportProblems = 0;
    return ReadPasswords(command, options);
}

// Says that the paths hold no PDF file when runFiles is empty; true then. The paths of a list
// go by the list's name.
bool TellNoFiles(const std::vector<std::string>& runFiles, const SCliCommand& command, std::ostream& err)
{
    if (!runFiles.empty()) {
        return false;
    }
    std::vector<std::string> given = command.arrPaths;
    if (command.strFilesFrom) {
        given.push_back(*command.strFilesFrom == "-" ? "the list on standard input" : *command.strFilesFrom);
    }
    err << "quillon-cli: no PDF files found in ";
    for (std::size_t index = 0; index < given.size(); ++index) {
        err << (index == 0 ? "" : ", ") << given[index];
    }
    err << "\n";
    return true;
}

// The run's files of paths, the shard's slice when the run is one; none, having said so, when
// the paths hold no PDF file.
std::optional<SRunList> ListRunFiles(const std::vector<std::string>& paths, const SCliCommand& command,
                                     const ConversionOptions& options, std::ostream& err)
{
    SRunList list;
    list.arrFiles = CollectRunFiles(paths, &list.arrSourceNames);
    if (TellNoFiles(list.arrFiles, command, err)) {
        return std::nullopt;
    }
    if (!command.shard) {
        return list;
    }
    const std::size_t nListed = list.arrFiles.size();
    list = TakeShard(std::move(list), *command.shard, options);
    // More shards than files: a job array's spare task has nothing to do, which is no failure.
    if (list.arrFiles.empty() && !command.bQuiet) {
        err << "quillon-cli: --shard " << ShardText(*command.shard)
            << ": no file falls into this shard of the " << nListed << " listed\n";
    }
    return list;
}

int UsageError(std::ostream& err, const std::string& error)
{
    err << "quillon-cli: " << error << "\nTry 'quillon-cli --help' for more information.\n";
    return kExitUsage;
}

// The descriptor the report is appended to: standard output for "-", -1 when it cannot be opened.
int OpenReport(const std::string& path)
{
    return path == "-" ? STDOUT_FILENO : open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
}

// Converts the run files of paths in the lanes; the exit status. An interrupt ends the run's files at once.
int Convert(const SCliCommand& command, const std::vector<std::string>& paths,
            const ConversionOptions& options, CConverterLanes& lanes, std::ostream& out, std::ostream& err,
            CInterruptWatch& interrupts)
{
    std::optional<SRunList> list = ListRunFiles(paths, command, options, err);
    if (!list) {
        return kExitSkipped;
    }
    std::vector<std::string>& runFiles = list->arrFiles;
    const bool bReportToOut = command.strReportPath == "-";
    const int reportFd = command.strReportPath ? OpenReport(*command.strReportPath) : -1;
    if (command.strReportPath && reportFd < 0) {
        err << "quillon-cli: cannot write the report file " << *command.strReportPath << "\n";
        return kExitUsage;
    }
    std::optional<CRunReport> report;
    if (command.strReportPath) {
        report.emplace(reportFd, runFiles, command.shard ? ShardText(*command.shard) : "");
    }
    CStatusLines status(bReportToOut ? err : out, err, command.bQuiet);
    CConsoleHost host(status, err, report ? &*report : nullptr, command.bOpenResult, command.bVerbose);
    // A terminal the user watches gets the progress line; a file or a pipe gets the status lines.
    if (!command.bQuiet && &err == &std::cerr && isatty(STDERR_FILENO) == 1) {
        host.ShowProgressLine(static_cast<int>(runFiles.size()));
    }
    CConvertRun run(host, lanes);
    interrupts.SetCleanUp([&run] { run.AbortRun(); },
                          [&run, &report] {
                              // Every file gets its line from the run; one that cannot finish that
                              // soon leaves the rest to the report.
                              run.WaitForAbortedRun(kAbortedRunWait);
                              if (report) {
                                  report->StopInWork();
                              }
                          });
    // The report names the files a stuck run leaves unreported; without one the run takes the only copy.
    const SRunSummary summary =
        run.OnStartConvert(report ? runFiles : std::move(runFiles), options, std::move(list->arrSourceNames),
                           std::move(list->arrOutputPaths));
    host.EndProgressLine();
    host.ShowRunHints(ReadsScannedPages(options));
    interrupts.SetCleanUp({}, {});
    const int reportError = report ? report->Error() : 0;
    if (reportFd > STDERR_FILENO) {
        close(reportFd);
    }
    if (reportError != 0) {
        err << "quillon-cli: " << *command.strReportPath << ": " << std::strerror(reportError) << "\n";
    }
    status.OnRunEnded(summary);
    const bool bAllDone = !summary.bEndedEarly && !summary.bFileFailed;
    return bAllDone && reportError == 0 ? kExitConverted : kExitSkipped;
}

int ConvertInProcess(const SCliCommand& command, const std::vector<std::string>& paths,
                     const ConversionOptions& options, std::ostream& out, std::ostream& err,
                     CInterruptWatch& interrupts)
{
    std::string error;
    const std::unique_ptr<IFileConverter> pConverter = LoadInProcessConverter(error);
    if (!pConverter) {
        err << "quillon-cli: " << error << "\n";
        return kExitSkipped; // nothing was converted
    }
    if (command.bVerbose) {
        err << "sandbox: off, the engine runs inside quillon-cli (--in-process)\n";
    }
    CConverterLanes lanes(*pConverter); // one engine environment serves one file at a time
    return Convert(command, paths, options, lanes, out, err, interrupts);
}

// The engine's limits of --settings, or the defaults; none, having said why, when a value is refused.
std::optional<SEngineLimits> LoadLimits(const SCliCommand& command, std::ostream& err)
{
    std::string problem;
    const SEngineLimits limits = command.strSettingsPath
                                     ? LoadEngineLimits(CIniFile(*command.strSettingsPath), &problem)
                                     : SEngineLimits();
    if (!problem.empty()) {
        UsageError(err, *command.strSettingsPath + ": " + problem);
        return std::nullopt;
    }
    return limits;
}

std::string EnginePath()
{
    return GetExecutableDir() + "quillon-engine";
}

int ConvertInHelper(const SCliCommand& command, const std::vector<std::string>& paths,
                    const ConversionOptions& options, std::ostream& out, std::ostream& err,
                    CInterruptWatch& interrupts)
{
    const std::optional<SEngineLimits> limits = LoadLimits(command, err);
    if (!limits) {
        return kExitUsage;
    }
    const std::string enginePath = EnginePath();
    if (command.bVerbose) {
        err << SandboxLevelLine(enginePath, *limits) << "\n";
    }
    CConverterLanes lanes([&] { return std::make_unique<CHelperConverter>(enginePath, *limits); },
                          kMaxParallelConversions);
    return Convert(command, paths, options, lanes, out, err, interrupts);
}

int CheckSandboxOf(const SCliCommand& command, std::ostream& out, std::ostream& err)
{
    const std::optional<SEngineLimits> limits = LoadLimits(command, err);
    return limits ? CheckSandbox(EnginePath(), *limits, out, err) : kExitUsage;
}

// The facts come from the helper under its default limits, as the window's summary has them.
int Summarize(const SCliCommand& command, std::ostream& out, std::ostream& err)
{
    const std::vector<std::string> files = CollectRunFiles(command.arrPaths);
    if (TellNoFiles(files, command, err)) {
        return kExitSkipped;
    }
    CHelperFacts facts(EnginePath(), SEngineLimits());
    const bool bAllOpened = PrintSummaries(
        files, [&facts](const std::string& path) { return facts.ReadWithText(path); }, command.bVerbose, out,
        err);
    return bAllOpened ? kExitConverted : kExitSkipped;
}

} // namespace

std::vector<std::string> CollectRunFiles(const std::vector<std::string>& paths,
                                         std::vector<std::string>* pSourceNames)
{
    std::vector<std::string> runFiles;
    // The files listed so far, by their place in the list: a list of millions is held once.
    const auto hashAt = [&runFiles](std::size_t index) { return std::hash<std::string>()(runFiles[index]); };
    const auto equalAt = [&runFiles](std::size_t a, std::size_t b) { return runFiles[a] == runFiles[b]; };
    std::unordered_set<std::size_t, decltype(hashAt), decltype(equalAt)> listed(0, hashAt, equalAt);
    const auto add = [&](std::string runFile, std::string sourceName) {
        runFiles.push_back(std::move(runFile));
        if (!listed.insert(runFiles.size() - 1).second) {
            runFiles.pop_back();
        } else if (pSourceNames != nullptr) {
            pSourceNames->push_back(std::move(sourceName));
        }
    };
    const auto asFolder = [](std::string folder) { return folder.ends_with('/') ? folder : folder + '/'; };
    for (const std::string& path : paths) {
        // Without a working folder a relative path stays as given, so its message still names it.
        const std::string absolute = MakeAbsolutePath(path);
        if (IsDirectory(path)) {
            // The walk names a file by the folder, a '/' and its path below; that folder is made
            // absolute once for all of them.
            const std::size_t nBelow = asFolder(path).size();
            const std::string prefix = asFolder(absolute.empty() ? path : absolute);
            WalkPdfFiles(path, [&](const std::string& file) {
                std::string below = file.substr(nBelow);
                std::string runFile = prefix + below;
                add(std::move(runFile), std::move(below));
            });
        } else {
            add(absolute.empty() ? path : absolute, OwnSourceName(path));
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
    case SCliCommand::SummarizeReports:
        return SummarizeReports(command.arrPaths, out, err);
    case SCliCommand::CheckSandbox:
        return CheckSandboxOf(command, out, err);
    case SCliCommand::Convert:
        break;
    }
    // The list is read before anything is made: a list that cannot be read changes nothing.
    std::vector<std::string> paths = command.arrPaths;
    if (command.strFilesFrom) {
        if (const std::string error = ReadPathList(*command.strFilesFrom, command.bNullSeparated, paths);
            !error.empty()) {
            err << "quillon-cli: " << error << "\n";
            return kExitUsage;
        }
    }
    ConversionOptions options;
    if (const std::string error = BuildOptions(command, options); !error.empty()) {
        return UsageError(err, error);
    }
    if (const std::string error = PrepareOutputDir(options.m_strOutputDir); !error.empty()) {
        err << "quillon-cli: " << error << "\n";
        return kExitSkipped; // nothing was converted
    }
    return command.bInProcess ? ConvertInProcess(command, paths, options, out, err, interrupts)
                              : ConvertInHelper(command, paths, options, out, err, interrupts);
}

} // namespace quillon
