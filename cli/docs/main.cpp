// Writes quillon-cli's man page or a shell completion, made from its --help text, so that they
// list what the program takes. Run by the build; a test gives it other help texts.
//   quillon-cli-docs man|bash|zsh OUT [HELP-FILE]
#include "cli/CliArguments.h"
#include "cli/docs/CliManPage.h"
#include "cli/docs/Completions.h"
#include "generated/Version.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The help text: the program's own, or that of a file.
bool ReadHelp(int argc, char** argv, std::string& help)
{
    if (argc < 4) {
        help = quillon::CliUsage();
        return true;
    }
    std::ifstream file(argv[3], std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    help = text.str();
    return file.good() || file.eof();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string kind = argc > 2 ? argv[1] : "";
    std::string helpText;
    if ((kind != "man" && kind != "bash" && kind != "zsh") || argc > 4) {
        std::cerr << "usage: quillon-cli-docs man|bash|zsh OUT [HELP-FILE]\n";
        return 2;
    }
    if (!ReadHelp(argc, argv, helpText)) {
        std::cerr << "quillon-cli-docs: " << argv[3] << ": cannot read\n";
        return 1;
    }
    const quillon::SHelpText help = quillon::ParseHelpText(helpText, "quillon-cli");
    const std::string folder = QUILLON_TESSDATA_DIR;
    const std::string text = kind == "man"    ? quillon::CliManPage(help, quillon::kProductVersion, folder)
                             : kind == "bash" ? quillon::BashCompletion(help, folder)
                                              : quillon::ZshCompletion(help, folder);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "quillon-cli-docs: " << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
