#include "cli/CliArguments.h"

#include <charconv>
#include <map>

namespace quillon {
namespace {

using Change = std::function<void(ConversionOptions&)>;

Change SetField(int ConversionOptions::*field, int value)
{
    return [field, value](ConversionOptions& options) { options.*field = value; };
}

// Switches that take no value.
const std::map<std::string, Change>& Switches()
{
    using O = ConversionOptions;
    static const std::map<std::string, Change> switches = {
        {"--all-pages", SetField(&O::m_nPageRange, 0)},
        {"--text", SetField(&O::m_nOutputMode, 0)},
        {"--html", SetField(&O::m_nOutputMode, 1)},
        {"--meta", SetField(&O::m_nHtmlMeta, 0)},
        {"--no-meta", SetField(&O::m_nHtmlMeta, 1)},
        {"--layout", SetField(&O::m_nLayout, 0)},
        {"--no-layout", SetField(&O::m_nLayout, 1)},
        {"--raw", SetField(&O::m_nRawMode, 0)},
        {"--no-raw", SetField(&O::m_nRawMode, 1)},
        {"--page-breaks", SetField(&O::m_nPageBreaks, 0)},
        {"--no-page-breaks", SetField(&O::m_nPageBreaks, 1)},
    };
    return switches;
}

std::optional<int> ParsePageNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Change> ParsePages(const std::string& text)
{
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) {
        return std::nullopt;
    }
    const auto first = ParsePageNumber(std::string_view(text).substr(0, dash));
    const auto last = ParsePageNumber(std::string_view(text).substr(dash + 1));
    if (!first || !last) {
        return std::nullopt;
    }
    return [nFirst = *first, nLast = *last](ConversionOptions& options) {
        options.m_nPageRange = 1;
        options.m_nStartPage = nFirst;
        options.m_nEndPage = nLast;
    };
}

std::optional<Change> ParseEndOfLine(const std::string& text)
{
    static const std::map<std::string, int> kinds = {{"dos", 0}, {"unix", 1}, {"mac", 2}};
    const auto it = kinds.find(text);
    if (it == kinds.end()) {
        return std::nullopt;
    }
    return SetField(&ConversionOptions::m_nEndOfLine, it->second);
}

SCliCommand Failure(const std::string& error)
{
    SCliCommand command;
    command.eAction = SCliCommand::UsageError;
    command.strError = error;
    return command;
}

// Applies an option that takes a value; false when the name or the value is not known.
bool ApplyValueOption(SCliCommand& command, const std::string& name, const std::string& value)
{
    std::optional<Change> change;
    if (name == "--pages") {
        change = ParsePages(value);
    } else if (name == "--eol") {
        change = ParseEndOfLine(value);
    } else if (name == "--output-dir") {
        change = [value](ConversionOptions& options) { options.m_strOutputDir = value; };
    } else if (name == "--settings") {
        command.strSettingsPath = value;
        return true;
    } else if (name == "--owner-password-file") {
        command.strOwnerPasswordFile = value;
        return true;
    } else if (name == "--user-password-file") {
        command.strUserPasswordFile = value;
        return true;
    }
    if (change) {
        command.arrChanges.push_back(*change);
    }
    return change.has_value();
}

bool TakesValue(const std::string& name)
{
    return name == "--pages" || name == "--eol" || name == "--output-dir" || name == "--settings" ||
           name == "--owner-password-file" || name == "--user-password-file";
}

// Handles the option at args[index], moving index past a separate value; returns an error text or empty.
std::string ParseOption(SCliCommand& command, const std::vector<std::string>& args, std::size_t& index)
{
    std::string name = args[index];
    std::optional<std::string> value;
    if (const std::size_t equals = name.find('='); equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
    }
    if (const auto it = Switches().find(name); it != Switches().end() && !value) {
        command.arrChanges.push_back(it->second);
    } else if (name == "--open" && !value) {
        command.bOpenResult = true;
    } else if (name == "--in-process" && !value) {
        command.bInProcess = true;
    } else if (name == "--summary" && !value) {
        command.eAction = SCliCommand::PrintSummary;
    } else if (name == "--verbose" && !value) {
        command.bVerbose = true;
    } else if (TakesValue(name)) {
        if (!value && index + 1 >= args.size()) {
            return name + " needs a value";
        }
        if (!ApplyValueOption(command, name, value ? *value : args[++index])) {
            return "invalid value for " + name;
        }
    } else {
        return "unknown option " + args[index];
    }
    return {};
}

// Whether the command line holds an option that only a conversion uses.
bool HasConversionOptions(const SCliCommand& command)
{
    return !command.arrChanges.empty() || command.strSettingsPath || command.strOwnerPasswordFile ||
           command.strUserPasswordFile || command.bOpenResult || command.bInProcess;
}

} // namespace

SCliCommand ParseCliArguments(const std::vector<std::string>& args)
{
    SCliCommand command;
    bool bOptionsEnded = false;
    for (std::size_t index = 0; index < args.size(); ++index) {
        const std::string& arg = args[index];
        if (bOptionsEnded || arg.size() < 2 || arg[0] != '-') {
            command.arrPaths.push_back(arg);
        } else if (arg == "--") {
            bOptionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            command.eAction = SCliCommand::ShowHelp;
            return command;
        } else if (arg == "--version") {
            command.eAction = SCliCommand::ShowVersion;
            return command;
        } else if (std::string error = ParseOption(command, args, index); !error.empty()) {
            return Failure(error);
        }
    }
    if (command.arrPaths.empty()) {
        return Failure("no PDF file or folder given");
    }
    if (command.eAction == SCliCommand::PrintSummary && HasConversionOptions(command)) {
        return Failure("--summary takes no conversion options");
    }
    return command;
}

std::string CliUsage()
{
    return "Usage: quillon-cli [OPTIONS] PATH...\n"
           "       quillon-cli --summary [--verbose] PATH...\n"
           "Converts PDF files, and the PDF files of folder trees, into text or simple HTML files,\n"
           "or prints the document summary of each file.\n"
           "\n"
           "Options start from the first-start defaults, or from --settings FILE (a Settings.ini):\n"
           "  --settings FILE            read the options from this Settings.ini (never written)\n"
           "  --all-pages                convert every page\n"
           "  --pages FIRST-LAST         convert the pages FIRST to LAST, clipped to the document\n"
           "  --output-dir DIR           write the output files into DIR (when it exists)\n"
           "  --text | --html            write .txt files or simple .htm files\n"
           "  --meta | --no-meta         with or without the title and meta lines in HTML files\n"
           "  --layout | --no-layout     keep the physical layout of the page, or not\n"
           "  --raw | --no-raw           keep the text in content-stream order, or not\n"
           "  --eol dos|unix|mac         line ends of the text\n"
           "  --page-breaks | --no-page-breaks\n"
           "                             end each page with a form feed, or not\n"
           "  --owner-password-file FILE, --user-password-file FILE\n"
           "                             the first line of FILE is the password\n"
           "                             (or set QUILLON_OWNER_PASSWORD, QUILLON_USER_PASSWORD)\n"
           "  --open                     open the result in the desktop shell at the end\n"
           "  --in-process               run the PDF engine inside this process, without its\n"
           "                             time and memory limits (for measuring and debugging)\n"
           "  --verbose                  also print the PDF engine's own messages about each file\n"
           "  --summary                  print each file's document summary instead of converting;\n"
           "                             takes no other option than --verbose\n"
           "  --help, --version\n"
           "\n"
           "Status lines go to standard output, messages to standard error.\n"
           "Exit status: 0 all files converted (or summarised), 1 a file skipped or the run ended early\n"
           "(or a file not summarised), 2 usage error.\n";
}

} // namespace quillon
