// Writes the man page quillon(1); its commands come from the command table, as the menus do.
//   quillon-man OUT
#include "generated/Version.h"
#include "ui/CommandTable.h"
#include "util/Roff.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace quillon;

// A menu text without its '&' marks and its trailing dots.
std::string PlainText(const char* szText)
{
    // Drops every '&' and then any trailing dots: "Import &Directory..." becomes "Import
    // Directory".
    std::string text;
    for (const char* p = szText; *p != '\0'; ++p) {
        if (*p != '&') {
            text += *p;
        }
    }
    while (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string CommandsSection()
{
    std::string roff = ".SH COMMANDS\n";
    for (const SPopup& popup : MainMenuPopups()) {
        // One subsection per popup, in MainMenuPopups order, each listing that popup's commands in
        // table order, so the page follows the menus.
        roff += ".SS " + RoffText(PlainText(popup.szTitle)) + "\n";
        for (const SCommand& command : Commands()) {
            if (command.ePopup != popup.ePopup) {
                continue;
            }
            // Each command is a bulleted paragraph with its main-menu text in bold, then the key
            // in brackets unless it has none, as in "Open File (Ctrl+O)".
            roff += ".IP \\(bu 2\n" +
                    RoffBold(PlainText(command.szMainMenuText ? command.szMainMenuText : command.szText));
            roff += command.eKeyUse == EKeyUse::None
                        ? "\n"
                        : " (" + RoffText(KeyText(command).toStdString()) + ")\n";
        }
    }
    return roff;
}

std::string ManPage(const std::string& programDir)
{
    // The date field is left empty, so the page carries no build date; the version fills the
    // source field.
    std::string roff = ".TH QUILLON 1 \"\" \"Quillon " + RoffText(kProductVersion) + "\" \"User Commands\"\n";
    roff += ".SH NAME\nquillon \\- convert many PDF files into text or simple HTML files, in a window\n";
    roff += ".SH SYNOPSIS\n" + RoffBold("quillon") + " [" + RoffItalic("PATH") + "]...\n";
    roff +=
        ".SH DESCRIPTION\n" +
        RoffText("The desktop program lists PDF files, ticks them and converts the ticked files into .txt "
                 "or .htm files beside them or into an output folder. Each PATH, a PDF file or a folder "
                 "whose tree is searched for PDF files, is added to the list as a drop adds it. One copy "
                 "runs per user and display: a second start hands its paths to the window running there.") +
        "\n.PP\n" +
        RoffText("Every PDF file is read by a helper process that the program watches, so a "
                 "file that hangs, takes too much memory or crashes it is skipped with a "
                 "message and the run goes on.") +
        "\n";
    roff += CommandsSection();
    // The manual's path comes from the install directory passed in by main, not from where the
    // generator runs.
    roff += ".SH FILES\n.TP\n" + RoffItalic("$XDG_CONFIG_HOME/quillon/Settings.ini") + "\n" +
            RoffText("the options (by default ~/.config/quillon/Settings.ini)") + "\n.TP\n" +
            RoffItalic(programDir + "/manual.html") + "\n" + RoffText("the manual (Help > Manual)") + "\n";
    roff += ".SH \"SEE ALSO\"\n" + RoffBold("quillon-cli") + "(1)\n";
    return roff;
}

} // namespace

int main(int argc, char** argv)
{
    // Exits with 2 for wrong usage, 1 for a failed write and 0 on success.
    if (argc != 2) {
        std::cerr << "usage: quillon-man OUT\n";
        return 2;
    }
    // Binary mode keeps the roff's "\n" line ends as written; trunc replaces any older page.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << ManPage(QUILLON_INSTALLED_PROGRAM_DIR);
    // Closing before the check makes a failed final flush count as a failed write. A file that
    // cannot be opened also leaves the stream failed, giving exit 1.
    out.close();
    if (!out) {
        std::cerr << "quillon-man: " << argv[1] << ": cannot write\n";
        return 1;
    }
    return 0;
}
