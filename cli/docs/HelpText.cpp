/*
 * Takes the --help text apart line by line into usage lines, paragraphs before the option table,
 * option lines with the text indented under them, and notes after the table. ParseHelpText walks
 * the lines once. It tracks whether it is still inside the usage lines and whether a paragraph is
 * open, and each line's form and what came before decide where it goes. AllFlags and ValueChoices
 * then read the parsed options.
 */
#include "cli/docs/HelpText.h"

#include "util/TextParts.h"

namespace quillon {
namespace {

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        // A last line without '\n' is taken whole, and a trailing '\n' adds no empty line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // Only spaces are trimmed, so a line of spaces alone becomes empty.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Appends a line to text, a space between them.
void AppendLine(std::string& text, std::string_view line)
{
    text += (text.empty() ? "" : " ") + std::string(Trimmed(line));
}

// Splits "--a X, --b Y" and "--a | --b" into their flags.
std::vector<SHelpFlag> ParseFlags(std::string_view text)
{
    std::vector<SHelpFlag> flags;
    while (!text.empty()) {
        // npos is the largest size_t, so min picks whichever separator comes first, or npos when
        // neither is left.
        std::size_t end = std::min(text.find(", "), text.find(" | "));
        const std::string_view part = Trimmed(text.substr(0, end));
        const std::size_t space = part.find(' ');
        flags.push_back({std::string(part.substr(0, space)), space == std::string_view::npos
                                                                 ? std::string()
                                                                 : std::string(part.substr(space + 1))});
        // Skips the two characters of ", " or the three of " | ". For example, "--a X, --b" gives
        // {--a, X} and {--b, empty}.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + (text[end] == ',' ? 2 : 3));
    }
    return flags;
}

bool StartsOption(std::string_view line)
{
    return line.starts_with("  -");
}

} // namespace

SHelpText ParseHelpText(std::string_view help, std::string_view program)
{
    SHelpText parsed;
    const std::string usagePrefix = "Usage: " + std::string(program) + " ";
    bool bInUsage = false;
    bool bParagraphOpen = false;
    for (const std::string_view line : SplitLines(help)) {
        const std::string_view trimmed = Trimmed(line);
        // A line right after a usage line that starts with the program's name continues the usage
        // block. The part kept is what follows "quillon-cli ".
        if (line.starts_with(usagePrefix) || (bInUsage && trimmed.starts_with(std::string(program) + " "))) {
            parsed.arrUsage.emplace_back(trimmed.substr(trimmed.find(program) + program.size() + 1));
            bInUsage = true;
            continue;
        }
        bInUsage = false;
        if (trimmed.empty()) {
            bParagraphOpen = false;
        } else if (StartsOption(line)) {
            // Two spaces after the flags end them. For example, "  --eol dos|unix|mac   Line ends"
            // gives the flags "--eol dos|unix|mac" and the text "Line ends"; with no gap the whole
            // rest is flags.
            const std::size_t gap = line.find("  ", 2);
            const std::string_view flags = line.substr(2, gap == std::string_view::npos ? gap : gap - 2);
            parsed.arrOptions.push_back(
                {ParseFlags(flags),
                 gap == std::string_view::npos ? "" : std::string(Trimmed(line.substr(gap))),
                 flags.find(" | ") != std::string_view::npos});
        } else if (line.starts_with("    ") && !parsed.arrOptions.empty()) {
            // A line indented four spaces continues the last option's text.
            AppendLine(parsed.arrOptions.back().strText, line);
        } else if (!parsed.arrOptions.empty()) {
            // Once options have begun, any other non-blank line is a note, kept as its own line.
            parsed.arrNotes.emplace_back(trimmed);
        } else if (bParagraphOpen) {
            AppendLine(parsed.arrParagraphs.back(), line);
        } else {
            parsed.arrParagraphs.emplace_back(trimmed);
            bParagraphOpen = true;
        }
    }
    return parsed;
}

std::vector<SHelpFlag> AllFlags(const SHelpText& help)
{
    std::vector<SHelpFlag> flags;
    for (const SHelpOption& option : help.arrOptions) {
        flags.insert(flags.end(), option.arrFlags.begin(), option.arrFlags.end());
    }
    return flags;
}

std::vector<std::string> ValueChoices(const std::string& value)
{
    return value.find('|') == std::string::npos ? std::vector<std::string>() : SplitAt(value, '|');
}

} // namespace quillon
