/*
 * Generates bash and zsh completion scripts from the help text. ValueCompletion gives each flag's
 * value a kind: choices, files, folders, OCR languages, or none. Bash groups the flags into case
 * arms on the previous word, while zsh gets one _arguments spec per flag. Both scripts carry a
 * function that lists the OCR languages in TESSDATA_PREFIX or in the given folder, and both
 * complete other words as folders or PDF files.
 */
#include "cli/docs/Completions.h"

#include <map>

namespace quillon {
namespace {

// A text between single quotes for the shell.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        // Each quote ends the quoted text, adds an escaped quote, and reopens the text, so it's
        // becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string Joined(const std::vector<std::string>& words, const char* separator)
{
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : separator) + word;
    }
    return text;
}

// The flags that take a value, grouped by what the value completes to (choices by their list).
std::map<std::string, std::vector<std::string>> FlagsByValue(const SHelpText& help, EValueCompletion eKind)
{
    std::map<std::string, std::vector<std::string>> groups;
    for (const SHelpFlag& flag : AllFlags(help)) {
        if (!flag.strValue.empty() && ValueCompletion(flag.strValue) == eKind) {
            // Flags of the Choices kind group by their value text, so flags with the same list
            // share one arm. Every other kind collects under the single key "" and so gives one
            // case arm.
            groups[eKind == EValueCompletion::Choices ? flag.strValue : ""].push_back(flag.strName);
        }
    }
    return groups;
}

std::string BashCase(const SHelpText& help, EValueCompletion eKind, const std::string& action)
{
    std::string text;
    for (const auto& [value, flags] : FlagsByValue(help, eKind)) {
        // For kinds other than Choices the key is "", and the words are only used when the action
        // holds @WORDS@.
        const std::string words = Joined(ValueChoices(value), " ");
        std::string line = action;
        if (const std::size_t at = line.find("@WORDS@"); at != std::string::npos) {
            // 7 is the length of "@WORDS@", and only its first occurrence is replaced.
            line.replace(at, 7, ShellQuoted(words));
        }
        // Each arm returns, so a matched previous word stops the function before flag or file
        // completion.
        text += "    " + Joined(flags, " | ") + ")\n        " + line + "\n        return ;;\n";
    }
    return text;
}

// The OCR languages of the folder, the part after the last '+' completed.
std::string BashLanguages(const std::string& tessdataFolder)
{
    // osd is left out of the codes. The last '+' splits cur, so "eng+de" completes "de" and keeps
    // "eng+" in front.
    return "_quillon_cli_ocr_languages()\n"
           "{\n"
           "    local dir=${TESSDATA_PREFIX:-} file codes=()\n"
           "    [ -n \"$dir\" ] && [ -d \"$dir\" ] || dir=" +
           ShellQuoted(tessdataFolder) +
           "\n"
           "    for file in \"$dir\"/*.traineddata; do\n"
           "        [ -f \"$file\" ] || continue\n"
           "        file=${file##*/}\n"
           "        file=${file%.traineddata}\n"
           "        [ \"$file\" = osd ] || codes+=(\"$file\")\n"
           "    done\n"
           "    local prefix=\n"
           "    [[ $cur == *+* ]] && prefix=${cur%+*}+\n"
           "    COMPREPLY=($(compgen -P \"$prefix\" -W \"${codes[*]}\" -- \"${cur##*+}\"))\n"
           "}\n\n";
}

std::string FlagNames(const SHelpText& help)
{
    std::vector<std::string> names;
    for (const SHelpFlag& flag : AllFlags(help)) {
        names.push_back(flag.strName);
    }
    return Joined(names, " ");
}

// A description for zsh's _arguments: its first clause, with the characters _arguments reads
// escaped.
std::string ZshDescription(const std::string& text)
{
    // The clause ends before the first ';' or '('; with neither, npos makes substr keep the whole
    // text.
    std::string clause = text.substr(0, text.find_first_of(";("));
    while (!clause.empty() && clause.back() == ' ') {
        clause.pop_back();
    }
    std::string escaped;
    for (const char c : clause) {
        // For example, "a:b" becomes "a\:b".
        escaped +=
            (c == '[' || c == ']' || c == ':' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    }
    return escaped;
}

std::string ZshAction(const SHelpFlag& flag)
{
    switch (ValueCompletion(flag.strValue)) {
    case EValueCompletion::Choices:
        return "(" + Joined(ValueChoices(flag.strValue), " ") + ")";
    case EValueCompletion::Files:
        return "_files";
    case EValueCompletion::Folders:
        return "_files -/";
    case EValueCompletion::OcrLanguages:
        return "_quillon_cli_ocr_languages";
    case EValueCompletion::None:
        break;
    }
    // A single space as the action makes _arguments show the description without completing
    // anything.
    return " ";
}

} // namespace

EValueCompletion ValueCompletion(const std::string& value)
{
    // Choices come first, so a value with its own list is never treated as a file or folder name.
    if (!ValueChoices(value).empty()) {
        return EValueCompletion::Choices;
    }
    static const std::map<std::string, EValueCompletion> kByName = {
        {"FILE", EValueCompletion::Files},        {"LIST", EValueCompletion::Files},
        {"REPORT", EValueCompletion::Files},      {"DIR", EValueCompletion::Folders},
        {"CODE", EValueCompletion::OcrLanguages},
    };
    const auto it = kByName.find(value);
    // A value name that is not in the table completes to nothing.
    return it == kByName.end() ? EValueCompletion::None : it->second;
}

std::string BashCompletion(const SHelpText& help, const std::string& tessdataFolder)
{
    std::string script = "# bash completion for quillon-cli, made from its --help\n\n";
    script += BashLanguages(tessdataFolder);
    script += "_quillon_cli()\n"
              "{\n"
              "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
              "    case $prev in\n";
    // Each flag with a value falls into exactly one of these arms, since it has one kind. Flags
    // without a value get no arm and fall through to the checks below.
    script += BashCase(help, EValueCompletion::Choices, "COMPREPLY=($(compgen -W @WORDS@ -- \"$cur\"))");
    script +=
        BashCase(help, EValueCompletion::Files,
                 "compopt -o filenames 2>/dev/null; local IFS=$'\\n'; COMPREPLY=($(compgen -f -- \"$cur\"))");
    script +=
        BashCase(help, EValueCompletion::Folders,
                 "compopt -o filenames 2>/dev/null; local IFS=$'\\n'; COMPREPLY=($(compgen -d -- \"$cur\"))");
    script += BashCase(help, EValueCompletion::OcrLanguages, "_quillon_cli_ocr_languages");
    script += BashCase(help, EValueCompletion::None, "COMPREPLY=()");
    script += "    esac\n"
              "    if [[ $cur == -* ]]; then\n"
              "        COMPREPLY=($(compgen -W " +
              ShellQuoted(FlagNames(help)) +
              " -- \"$cur\"))\n"
              "        return\n"
              "    fi\n"
              "    compopt -o filenames 2>/dev/null\n"
              "    local IFS=$'\\n'\n"
              "    COMPREPLY=($(compgen -d -- \"$cur\") $(compgen -f -X '!*.[pP][dD][fF]' -- \"$cur\"))\n"
              "}\n\n"
              "complete -F _quillon_cli quillon-cli\n";
    return script;
}

std::string ZshCompletion(const SHelpText& help, const std::string& tessdataFolder)
{
    std::string script = "#compdef quillon-cli\n# zsh completion for quillon-cli, made from its --help\n\n";
    script += "_quillon_cli_ocr_languages() {\n"
              "  local dir=${TESSDATA_PREFIX:-}\n"
              "  [[ -n $dir && -d $dir ]] || dir=" +
              ShellQuoted(tessdataFolder) +
              "\n"
              "  local -a codes\n"
              "  codes=($dir/*.traineddata(N.:t:r))\n"
              "  codes=(${codes:#osd})\n"
              "  _sequence -s + compadd - $codes\n"
              "}\n\n"
              "_arguments -S \\\n";
    for (const SHelpOption& option : help.arrOptions) {
        for (const SHelpFlag& flag : option.arrFlags) {
            // Each flag of an option gets the option's description, and the value's name becomes
            // the message shown before its action.
            std::string argument = flag.strName + "[" + ZshDescription(option.strText) + "]";
            if (!flag.strValue.empty()) {
                argument += ":" + ZshDescription(flag.strValue) + ":" + ZshAction(flag);
            }
            // Quoting the whole spec keeps its spaces and brackets from the shell.
            script += "  " + ShellQuoted(argument) + " \\\n";
        }
    }
    // The last spec completes any number of plain words to folders and to .pdf files, matched in
    // any case.
    script += "  " + ShellQuoted("*:PDF file or folder:_files -g \"*.(#i)pdf(-.)\"") + "\n";
    return script;
}

} // namespace quillon
