// quillon-cli --help taken apart, so that the man page and the shell completions are made from
// the same text the program prints, and a flag added to the option table reaches them all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// One flag of an option line: "--eol" with "dos|unix|mac", "--ocr" with no value.
struct SHelpFlag {
    std::string strName;
    std::string strValue; // the value's name, or its choices joined by '|'; empty for a switch
};

// An option line and the lines of text that follow it.
struct SHelpOption {
    std::vector<SHelpFlag> arrFlags;
    std::string strText;        // its lines joined by spaces
    bool bAlternatives = false; // the flags are switches of one setting, printed "--a | --b"
};

struct SHelpText {
    std::vector<std::string> arrUsage;      // the usage lines after the program's name
    std::vector<std::string> arrParagraphs; // before the options, each joined into one line
    std::vector<SHelpOption> arrOptions;
    std::vector<std::string> arrNotes; // after the options, one line each as printed
};

// Parses the --help text of program: "Usage: PROGRAM ..." lines, paragraphs, the option lines
// ("  --flag VALUE   text", more text indented below) and the notes after a blank line.
SHelpText ParseHelpText(std::string_view help, std::string_view program);

// The flags of every option, in the order of the help.
std::vector<SHelpFlag> AllFlags(const SHelpText& help);

// The choices of a value such as "dos|unix|mac"; empty for a value name such as "FILE".
std::vector<std::string> ValueChoices(const std::string& value);

} // namespace quillon
