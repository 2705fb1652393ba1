/*
 * Parses the quillon-cli argument list into an SCliCommand and builds the --help text. Flags come
 * from two places: rows of the shared option table, which become deferred Change closures kept in
 * arrChanges, and the command line's own switches and values, which are stored straight on the
 * command. ParseCliArguments walks the arguments once and hands each option to ParseOption, which
 * may take the next argument as the option's value. After the walk, CombinationError checks that
 * the options suit the chosen action. Any refusal becomes a UsageError command that carries only
 * the error text.
 */
#include "cli/CliArguments.h"

#include "engine/run/OptionTable.h"
#include "util/AsciiCase.h"
#include "util/DecimalNumber.h"

#include <algorithm>

namespace quillon {
namespace {

using Change = std::function<void(ConversionOptions&)>;

// Where --help starts the text that tells what an option does.
constexpr std::size_t kHelpColumn = 29;

// The closure keeps the member pointer and the value, and writes the value into whichever options
// it is later applied to; switches, choices and numbers all end up here.
Change SetField(int ConversionOptions::*field, int value)
{
    return [field, value](ConversionOptions& options) { options.*field = value; };
}

// The index of name in names, or -1.
int IndexOf(std::span<const char* const> names, const std::string& name)
{
    // Null slots are skipped but still counted, so a name's index is its slot in the row even when
    // an earlier slot is empty.
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (names[index] != nullptr && name == names[index]) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// The index of a Choice flag's value among the row's names or their other names, in any letter
// case; -1 when it is none of them.
int ChoiceIndex(const SOptionRow& row, const std::string& value)
{
    // The row's own names are tried before the aliases, so a name always yields its slot; an alias
    // yields the choice number it carries.
    for (std::size_t index = 0; index < row.arrNames.size(); ++index) {
        if (EqualsNoCase(row.arrNames[index], value)) {
            return static_cast<int>(index);
        }
    }
    for (const SChoiceAlias& alias : row.arrAliases) {
        if (EqualsNoCase(alias.szName, value)) {
            return alias.nChoice;
        }
    }
    return -1;
}

// The names joined by separator, leaving out the missing ones: "dos|unix|mac".
std::string Joined(std::span<const char* const> names, const char* separator)
{
    // The separator goes in only once text is non-empty, so {"dos", nullptr, "unix"} joined by "|"
    // gives "dos|unix" with no doubled or leading separator.
    std::string text;
    for (const char* szName : names) {
        if (szName != nullptr) {
            text += (text.empty() ? "" : separator) + std::string(szName);
        }
    }
    return text;
}

// The change made by a switch of the option table, or none when name is not one.
std::optional<Change> SwitchChange(const std::string& name)
{
    // Only Switches rows are searched; the slot of the matching name is the value written, so with
    // names "--text | --html", "--html" sets the row's field to 1.
    for (const SOptionRow& row : OptionRows()) {
        if (row.eFlag != EFlagKind::Switches) {
            continue;
        }
        if (const int choice = IndexOf(row.arrNames, name); choice >= 0) {
            return SetField(row.pnField, choice);
        }
    }
    return std::nullopt;
}

// The row of the option table whose flag takes a value, or nullptr.
const SOptionRow* ValueFlagRow(const std::string& name)
{
    // Rows without a flag are skipped, and the first row whose flag equals name exactly wins.
    for (const SOptionRow& row : OptionRows()) {
        if (row.szFlag != nullptr && name == row.szFlag) {
            return &row;
        }
    }
    return nullptr;
}

// "3-7" yields pages 3 to 7 and "4-4" a single page; "7-3" and "5" (no dash) are refused, and the
// caller turns that into the row's value error.
std::optional<Change> ParsePages(const std::string& text)
{
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) {
        return std::nullopt;
    }
    const auto first = ParseDecimal(std::string_view(text).substr(0, dash));
    const auto last = ParseDecimal(std::string_view(text).substr(dash + 1));
    // The first number has no sign (the text splits at the first '-'), so a negative last one is out of order
    // too.
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    // Setting m_nPageRange to 1 along with the bounds turns the span on, so the bounds alone do
    // not describe the whole change.
    return [nFirst = *first, nLast = *last](ConversionOptions& options) {
        options.m_nPageRange = 1;
        options.m_nStartPage = nFirst;
        options.m_nEndPage = nLast;
    };
}

// The change that a flag of the row makes with value, or none when the value is not valid.
std::optional<Change> ParseFlagValue(const SOptionRow& row, const std::string& value)
{
    // Each flag kind checks its own value; None and Switches rows take no value, so any value
    // given to them is refused.
    switch (row.eFlag) {
    case EFlagKind::Choice:
        if (const int choice = ChoiceIndex(row, value); choice >= 0) {
            return SetField(row.pnField, choice);
        }
        return std::nullopt;
    case EFlagKind::Text:
        // Any text is taken as it stands, including an empty one from "--flag=".
        return [field = row.pstrField, value](ConversionOptions& options) { options.*field = value; };
    case EFlagKind::PageSpan:
        return ParsePages(value);
    case EFlagKind::Number:
        // Both bounds are inclusive: with nMin 1 and nMax 8, "1" and "8" pass and "9" is refused.
        if (const std::optional<int> number = ParseDecimal(value);
            number && *number >= row.nMin && *number <= row.nMax) {
            return SetField(row.pnField, *number);
        }
        return std::nullopt;
    case EFlagKind::None:
    case EFlagKind::Switches:
        break;
    }
    return std::nullopt;
}

// The command is a fresh one, so every path and option parsed before the error is dropped.
SCliCommand Failure(const std::string& error)
{
    SCliCommand command;
    command.eAction = SCliCommand::UsageError;
    command.strError = error;
    return command;
}

// The command line's own options that take a value, as opposed to those of the option table.
std::optional<std::string>* CommandValue(SCliCommand& command, const std::string& name)
{
    // Returns a pointer into command so the caller can write the value; --shard is not here
    // because it is kept as a parsed shard, not as text.
    if (name == "--settings") {
        return &command.strSettingsPath;
    }
    if (name == "--owner-password-file") {
        return &command.strOwnerPasswordFile;
    }
    if (name == "--user-password-file") {
        return &command.strUserPasswordFile;
    }
    if (name == "--report") {
        return &command.strReportPath;
    }
    if (name == "--files-from") {
        return &command.strFilesFrom;
    }
    return nullptr;
}

// Whether name is an option of the command line's own that takes a value.
bool IsCommandValue(const std::string& name)
{
    // The throwaway command exists only so that CommandValue can be asked; --shard has to be
    // tested on its own because CommandValue does not know it.
    SCliCommand command;
    return name == "--shard" || CommandValue(command, name) != nullptr;
}

// Sets an option of the command line's own to value; an error text when it is refused.
std::string ApplyCommandValue(SCliCommand& command, const std::string& name, const std::string& value)
{
    // The shard is parsed at once so a bad I/N is reported at its own flag; a second --shard is
    // refused even when it repeats the same value.
    if (name == "--shard") {
        if (command.shard) {
            return "--shard: given twice";
        }
        command.shard = ParseShard(value);
        return command.shard
                   ? ""
                   : "--shard: '" + value + "' is not I/N with 0 <= I < N <= " + std::to_string(kMaxShards);
    }
    // Only --files-from is refused when given twice; a repeated --settings, --report or password
    // file silently replaces the earlier value.
    if (name == "--files-from" && command.strFilesFrom) {
        return "--files-from: given twice";
    }
    *CommandValue(command, name) = value;
    return {};
}

// The command line's own switches; false when name is not one.
bool ApplyCommandSwitch(SCliCommand& command, const std::string& name)
{
    // Action switches just set eAction; a clash between two actions is caught by
    // ParseCliArguments, which compares the action before and after each option.
    if (name == "--open") {
        command.bOpenResult = true;
    } else if (name == "--in-process") {
        command.bInProcess = true;
    } else if (name == "--summary") {
        command.eAction = SCliCommand::PrintSummary;
    } else if (name == "--report-summary") {
        command.eAction = SCliCommand::SummarizeReports;
    } else if (name == "--sandbox-check") {
        command.eAction = SCliCommand::CheckSandbox;
    } else if (name == "--null") {
        command.bNullSeparated = true;
    } else if (name == "--verbose") {
        command.bVerbose = true;
    } else if (name == "--quiet") {
        command.bQuiet = true;
    } else if (name == "--mkdir") {
        command.bMakeOutputDir = true;
    } else {
        return false;
    }
    return true;
}

// Applies a value of the option table's row; false when the value is not valid.
bool ApplyRowValue(SCliCommand& command, const SOptionRow& row, const std::string& value)
{
    // The change is stored, not applied: BuildOptions runs these closures after loading
    // --settings, so the command line overrides the settings file whatever the order of the flags.
    const std::optional<Change> change = ParseFlagValue(row, value);
    if (change) {
        command.arrChanges.push_back(*change);
    }
    return change.has_value();
}

// The usage error of a value the row's flag does not take, naming what it takes.
std::string ValueError(const SOptionRow& row, const std::string& value)
{
    // Rows reach this function only through ValueFlagRow, which matched on szFlag, so the flag is
    // never null here.
    const std::string flag = row.szFlag;
    switch (row.eFlag) {
    case EFlagKind::Choice:
        return flag + ": '" + value + "' is not one of " + Joined(row.arrNames, "|");
    case EFlagKind::PageSpan:
        // A page span's message shows the row's own value name and example, because ParsePages
        // gives no reason for a refusal.
        return flag + ": expected " + row.szValueName + ", e.g. " + row.szExample;
    case EFlagKind::Number:
        return "invalid value for " + flag + ": a number from " + std::to_string(row.nMin) + " to " +
               std::to_string(row.nMax);
    case EFlagKind::None:
    case EFlagKind::Switches:
    case EFlagKind::Text:
        break;
    }
    // Text rows accept every value, so they never get here in practice; other kinds fall back to
    // this general message.
    return "invalid value for " + flag;
}

// Handles the option at args[index], moving index past a separate value; returns an error text or empty.
std::string ParseOption(SCliCommand& command, const std::vector<std::string>& args, std::size_t& index)
{
    // "--eol=unix" splits into the name "--eol" and the value "unix"; only the first '=' splits,
    // so the value may itself hold '='.
    std::string name = args[index];
    std::optional<std::string> value;
    if (const std::size_t equals = name.find('='); equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
    }
    // Switches accept only the bare form; "--quiet=x" falls through to the value flags, and since
    // --quiet takes no value it is reported as unknown.
    if (!value) {
        if (const std::optional<Change> change = SwitchChange(name)) {
            command.arrChanges.push_back(*change);
            return {};
        }
        if (ApplyCommandSwitch(command, name)) {
            return {};
        }
    }
    const SOptionRow* pRow = ValueFlagRow(name);
    if (pRow == nullptr && !IsCommandValue(name)) {
        // The message quotes the whole argument as given, including any "=value" part.
        return "unknown option " + args[index];
    }
    // A value flag at the end of the list, such as a trailing "--report", is refused here rather
    // than read past the end of args.
    if (!value && index + 1 >= args.size()) {
        return name + " needs a value";
    }
    // The next argument is taken even when it starts with '-', so "--report -" gives "-" (standard
    // output). Advancing index keeps the caller's loop from reading the value again as a path.
    const std::string& given = value ? *value : args[++index];
    if (pRow == nullptr) {
        return ApplyCommandValue(command, name, given);
    }
    return ApplyRowValue(command, *pRow, given) ? "" : ValueError(*pRow, given);
}

// Whether the command line holds an option that only a conversion uses.
bool HasConversionOptions(const SCliCommand& command)
{
    // bVerbose is left out because --summary accepts it; CheckSandbox and SummarizeReports test it
    // on their own.
    return !command.arrChanges.empty() || command.strSettingsPath || command.strOwnerPasswordFile ||
           command.strUserPasswordFile || command.bOpenResult || command.bInProcess || command.bQuiet ||
           command.strReportPath || command.bMakeOutputDir || command.shard || command.strFilesFrom ||
           command.bNullSeparated;
}

// The flag that chose an action other than converting.
std::string ActionFlag(SCliCommand::EAction eAction)
{
    // A name is needed only for the exclusion message, where both actions differ from Convert;
    // every other action gives an empty text.
    switch (eAction) {
    case SCliCommand::PrintSummary:
        return "--summary";
    case SCliCommand::SummarizeReports:
        return "--report-summary";
    case SCliCommand::CheckSandbox:
        return "--sandbox-check";
    case SCliCommand::Convert:
    case SCliCommand::ShowHelp:
    case SCliCommand::ShowVersion:
    case SCliCommand::UsageError:
        break;
    }
    return {};
}

// Why the command line's parts do not go together, or empty.
std::string CombinationError(const SCliCommand& command)
{
    // --settings is the one option allowed, so it is cleared in a copy before asking whether any
    // other conversion option remains; --verbose and paths are refused as well.
    if (command.eAction == SCliCommand::CheckSandbox) {
        SCliCommand others = command;
        others.strSettingsPath.reset();
        return HasConversionOptions(others) || command.bVerbose || !command.arrPaths.empty()
                   ? "--sandbox-check takes no other option than --settings"
                   : "";
    }
    // Here the paths name report files, not PDF files, so one at least is required.
    if (command.eAction == SCliCommand::SummarizeReports) {
        if (HasConversionOptions(command) || command.bVerbose) {
            return "--report-summary takes no other option";
        }
        return command.arrPaths.empty() ? "--report-summary: no report file given" : "";
    }
    // Convert and --summary need a PATH or --files-from; --summary with --files-from is then
    // refused by the next test.
    if (command.arrPaths.empty() && !command.strFilesFrom) {
        return "no PDF file or folder given";
    }
    if (command.eAction == SCliCommand::PrintSummary && HasConversionOptions(command)) {
        return "--summary takes no conversion options";
    }
    if (command.bNullSeparated && !command.strFilesFrom) {
        return "--null needs --files-from";
    }
    // Comparing the optional with "-" is false when --files-from is unset, so a lone PATH "-" is
    // still allowed.
    if (command.strFilesFrom == "-" &&
        std::find(command.arrPaths.begin(), command.arrPaths.end(), "-") != command.arrPaths.end()) {
        return "--files-from - and the PATH - cannot both read standard input";
    }
    return {};
}

// The flags of a row as --help shows them: "--text | --html", "--eol dos|unix|mac", "--output-dir DIR".
std::string FlagsText(const SOptionRow& row)
{
    // A Switches row lists its alternatives; every other row shows its flag followed by the value
    // name, or by its choices when it has no value name.
    if (row.eFlag == EFlagKind::Switches) {
        return Joined(row.arrNames, " | ");
    }
    return std::string(row.szFlag) + " " +
           (row.szValueName != nullptr ? row.szValueName : Joined(row.arrNames, "|"));
}

// The --help lines of the option table's flags; flags too wide for their column get a line of their own.
std::string OptionTableHelp()
{
    // Rows of kind None have no flag of their own and get no help line.
    std::string help;
    for (const SOptionRow& row : OptionRows()) {
        if (row.eFlag == EFlagKind::None) {
            continue;
        }
        std::string line = "  " + FlagsText(row);
        // "  --eol dos|unix|mac" is 20 characters wide, so 9 spaces pad it to column 29; a flag 29
        // or more wide gets its help on the next line, indented 29 spaces.
        line += line.size() < kHelpColumn ? std::string(kHelpColumn - line.size(), ' ')
                                          : "\n" + std::string(kHelpColumn, ' ');
        help += line + row.szHelp + "\n";
    }
    return help;
}

} // namespace

SCliCommand ParseCliArguments(const std::vector<std::string>& args)
{
    SCliCommand command;
    // eAction holds the action as the earlier options left it. A change from one non-Convert
    // action to another is a clash, so "--summary --sandbox-check" is refused, while repeating
    // "--summary" or moving away from Convert is not.
    SCliCommand::EAction eAction = SCliCommand::Convert; // as the options before the current one left it
    bool bOptionsEnded = false;
    for (std::size_t index = 0; index < args.size(); ++index) {
        const std::string& arg = args[index];
        // A lone "-" is shorter than two characters, so it counts as a path (standard input), as
        // does every argument after "--".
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
        } else if (eAction != SCliCommand::Convert && command.eAction != eAction) {
            return Failure(ActionFlag(eAction) + " and " + ActionFlag(command.eAction) +
                           " exclude each other");
        }
        eAction = command.eAction;
    }
    // Combinations are checked only once every argument is read, because a path or --files-from
    // may follow the flag that needs it.
    if (std::string error = CombinationError(command); !error.empty()) {
        return Failure(error);
    }
    return command;
}

std::string CliUsage()
{
    // The option table's help lines are spliced in after --settings; the exit statuses listed at
    // the end are 0, 1 and 2, which are also the values RunCli returns.
    return "Usage: quillon-cli [OPTIONS] PATH...\n"
           "       quillon-cli [OPTIONS] --files-from LIST [--null] [PATH...]\n"
           "       quillon-cli --summary [--verbose] PATH...\n"
           "       quillon-cli --report-summary REPORT...\n"
           "       quillon-cli --sandbox-check [--settings FILE]\n"
           "Converts PDF files, and the PDF files of folder trees, into text or simple HTML files,\n"
           "or prints the document summary of each file.\n"
           "\n"
           "Options start from the first-start defaults, or from --settings FILE (a Settings.ini):\n"
           "  --settings FILE            read the options from this Settings.ini (never written)\n" +
           OptionTableHelp() +
           "  --owner-password-file FILE, --user-password-file FILE\n"
           "                             the first line of FILE is the password\n"
           "                             (or set QUILLON_OWNER_PASSWORD, QUILLON_USER_PASSWORD)\n"
           "  --mkdir                    create the folder of --output-dir, with its parents, when it\n"
           "                             does not exist\n"
           "  --open                     open the result in the desktop shell at the end\n"
           "  --in-process               run the PDF engine inside this process, without its\n"
           "                             time and memory limits (for measuring and debugging)\n"
           "  --verbose                  also print the PDF engine's own messages about each file,\n"
           "                             and once what the engine's sandbox confines\n"
           "  --report FILE              append one JSON line per file to FILE as its turn ends\n"
           "                             (input, output, outcome, message, pages, seconds,\n"
           "                             host, finished);\n"
           "                             - writes them to standard output; never a PDF file\n"
           "  --files-from LIST          also convert the paths in LIST, after the PATHs:\n"
           "                             one per line (a CR before the line end left\n"
           "                             out); - reads standard input; folders searched\n"
           "  --null                     the paths of LIST end in NUL bytes (find -print0)\n"
           "  --shard I/N                list the files as without it, name their outputs as\n"
           "                             the whole list would, and convert only the files at\n"
           "                             positions p (from 0) with p mod N = I; 0 <= I < N,\n"
           "                             N at most 100000; the report's lines name I/N\n"
           "  --quiet                    no status lines and no closing line; messages still\n"
           "  --summary                  print each file's document summary instead of converting;\n"
           "                             takes no other option than --verbose\n"
           "  --report-summary           read --report files; print \"OUTCOME COUNT\" per\n"
           "                             outcome, then the inputs neither converted nor up\n"
           "                             to date; of an input's lines, the last finished\n"
           "                             counts\n"
           "  --sandbox-check            have the PDF engine, confined as in a run, try to read\n"
           "                             a file of the home folder, write in /tmp, list /,\n"
           "                             connect, bind a port, run /bin/sh, signal and trace\n"
           "                             its parent; one line per try, denied or ALLOWED\n"
           "  --help, --version\n"
           "\n"
           "Status lines go to standard output (to standard error with --report -), messages to\n"
           "standard error, and at the end the closing line \"Converted C, up to date U, skipped S,\n"
           "in T s\" to standard error.\n"
           "Exit status: 0 all files converted or up to date (or summarised), 1 a file skipped, the\n"
           "run ended early or the report not written (or a file not summarised), 2 usage error\n"
           "(or LIST not read); a shard without files converts nothing and ends with 0;\n"
           "--report-summary: 0 every input done, 1 some not, 2 a file that is not a report;\n"
           "--sandbox-check: 0 every try denied, 1 one allowed or no Landlock in the kernel;\n"
           "ended by a signal, 128 + its number: 129 a hang-up, 130 Ctrl+C, 141 standard output or\n"
           "the report closed, 143 SIGTERM.\n";
}

} // namespace quillon
