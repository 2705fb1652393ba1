/*
 * Builds the roff source of quillon-cli(1) from the help text. It writes the name and the
 * synopsis, the description paragraphs, one tagged paragraph per option, and the notes as OUTPUT
 * with an EXIT STATUS section, followed by fixed ENVIRONMENT and SEE ALSO sections. Each text that
 * comes from help goes through the Roff helpers for its escapes.
 */
#include "cli/docs/CliManPage.h"

#include "util/Roff.h"

namespace quillon {
namespace {

// "[OPTIONS] PATH..." with the option names in bold and the rest as printed.
std::string UsageLine(const std::string& usage)
{
    std::string line = RoffBold("quillon-cli");
    std::size_t start = 0;
    while (start < usage.size()) {
        // Words are split at each space; "[OPTIONS] PATH..." gives two words, and neither is bold
        // because neither starts with "--".
        std::size_t end = usage.find(' ', start);
        end = end == std::string::npos ? usage.size() : end;
        const std::string word = usage.substr(start, end - start);
        line += " " + (word.starts_with("--") ? RoffBold(word) : RoffText(word));
        start = end + 1;
    }
    return line;
}

// The tag of an option: its flags in bold, their values in italics.
std::string OptionTag(const SHelpOption& option)
{
    std::string tag;
    for (const SHelpFlag& flag : option.arrFlags) {
        // The flags are joined with " | " when they are alternatives and with ", " otherwise, and
        // the first flag gets no separator.
        tag += (tag.empty() ? "" : option.bAlternatives ? " | " : ", ") + RoffBold(flag.strName);
        if (!flag.strValue.empty()) {
            tag += " " + RoffItalic(flag.strValue);
        }
    }
    return tag;
}

std::string OptionsSection(const SHelpText& help)
{
    std::string roff = ".SH OPTIONS\n";
    for (const SHelpOption& option : help.arrOptions) {
        roff += ".TP\n" + OptionTag(option) + "\n";
        roff +=
            RoffText(option.strText.empty() ? "print this help, or the version, and exit" : option.strText) +
            "\n";
    }
    return roff;
}

// The notes after the options; those from "Exit status:" on form a section of their own.
std::string NotesSections(const SHelpText& help)
{
    std::string roff = ".SH OUTPUT\n";
    for (const std::string& note : help.arrNotes) {
        // "Exit status: 0 ..." loses the prefix and the space after its colon, which leaves "0
        // ...". Every later note also falls under this header, because no new section follows it.
        if (note.starts_with("Exit status:")) {
            roff += ".SH \"EXIT STATUS\"\n" + RoffText(note.substr(note.find(':') + 2)) + "\n";
        } else {
            roff += RoffText(note) + "\n";
        }
    }
    return roff;
}

} // namespace

std::string CliManPage(const SHelpText& help, const std::string& version, const std::string& tessdataFolder)
{
    std::string roff = ".TH QUILLON\\-CLI 1 \"\" \"Quillon " + RoffText(version) + "\" \"User Commands\"\n";
    roff += ".SH NAME\nquillon\\-cli \\- convert PDF files into text or simple HTML files\n";
    roff += ".SH SYNOPSIS\n";
    for (std::size_t index = 0; index < help.arrUsage.size(); ++index) {
        // .br keeps each usage on its own line within one synopsis paragraph, and the .PP below
        // separates the description paragraphs.
        roff += (index == 0 ? "" : ".br\n") + UsageLine(help.arrUsage[index]) + "\n";
    }
    roff += ".SH DESCRIPTION\n";
    for (std::size_t index = 0; index < help.arrParagraphs.size(); ++index) {
        roff += (index == 0 ? "" : ".PP\n") + RoffText(help.arrParagraphs[index]) + "\n";
    }
    roff += OptionsSection(help) + NotesSections(help);
    roff += ".SH ENVIRONMENT\n.TP\n" + RoffBold("QUILLON_OWNER_PASSWORD") + ", " +
            RoffBold("QUILLON_USER_PASSWORD") + "\nthe passwords of encrypted PDF files\n.TP\n" +
            RoffBold("TESSDATA_PREFIX") + "\nthe folder of Tesseract's language files (*.traineddata) for " +
            RoffBold("--ocr") + "; without it " + RoffText(tessdataFolder) + "\n";
    roff += ".SH \"SEE ALSO\"\n" + RoffBold("quillon") + "(1), " + RoffBold("pdftotext") + "(1), " +
            RoffBold("tesseract") + "(1)\n";
    return roff;
}

} // namespace quillon
