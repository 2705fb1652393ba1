// quillon-cli's man page and shell completions are made from its --help text, so every flag the
// help names reaches them, and a flag added to the option table needs no other edit.
#include "cli/CliArguments.h"
#include "cli/docs/CliManPage.h"
#include "cli/docs/Completions.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "util/Roff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace quillon {
namespace {

using test::CTempDir;
using test::RunProcess;

// Collects every distinct long flag in text, so a flag named twice counts once. The pattern needs
// at least two letters after the dashes and must end on a letter: "--eol" and "--output-dir"
// match, a bare "--e" does not, and "--jobs-" yields "--jobs".
std::set<std::string> FlagsNamedIn(const std::string& text)
{
    const std::regex flag("--[a-z][a-z-]*[a-z]");
    std::set<std::string> flags;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), flag); it != std::sregex_iterator(); ++it) {
        flags.insert(it->str());
    }
    return flags;
}

// The help with one more option line after that of --settings, as a new row of the table prints.
std::string HelpWithExtraRow()
{
    std::string help = CliUsage();
    // Inserts at the start of the line after the --settings row. If either find fails, npos + 1
    // wraps to 0 and the new row lands at the front of the help.
    const std::size_t next = help.find('\n', help.find("  --settings FILE")) + 1;
    // The value "fast|slow" is a list of choices, which the tests below expect the completions to
    // offer as the separate words fast and slow.
    help.insert(next, "  --frobnicate fast|slow     how the pages are frobnicated\n");
    return help;
}

void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // any shell reads it; binary mode writes the text byte for byte.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(CliDocsTest, EveryFlagOfTheHelpIsInTheManPageAndTheCompletions)
{
    const std::string help = CliUsage();
    const SHelpText parsed = ParseHelpText(help, "quillon-cli");
    const std::string man = CliManPage(parsed, "9.9", "/tess");
    const std::string bash = BashCompletion(parsed, "/tess");
    const std::string zsh = ZshCompletion(parsed, "/tess");
    const std::set<std::string> flags = FlagsNamedIn(help);
    // Guards the loop below: if the pattern found no flags, every check in it would pass without
    // testing anything.
    ASSERT_TRUE(flags.contains("--eol") && flags.contains("--files-from"));
    for (const std::string& flag : flags) {
        // Each output is searched in its own form: bold roff in the man page, the same pattern
        // over the bash script, and the quoted "'--flag[" spec that opens a zsh option.
        EXPECT_NE(man.find(RoffBold(flag)), std::string::npos) << flag;
        EXPECT_TRUE(FlagsNamedIn(bash).contains(flag)) << flag;
        EXPECT_NE(zsh.find("'" + flag + "["), std::string::npos) << flag;
    }
    // In roff the dashes are escaped as \- and the value is set in italics after the bold flag.
    EXPECT_NE(man.find("\\fB\\-\\-eol\\fR \\fIdos|unix|mac\\fR"), std::string::npos);
    EXPECT_NE(man.find(".SH \"EXIT STATUS\""), std::string::npos);
}

TEST(CliDocsTest, AFlagAddedToTheHelpReachesTheManPageAndBothCompletions)
{
    const SHelpText parsed = ParseHelpText(HelpWithExtraRow(), "quillon-cli");
    EXPECT_NE(
        CliManPage(parsed, "9.9", "/tess").find("\\fB\\-\\-frobnicate\\fR \\fIfast|slow\\fR\nhow the pages"),
        std::string::npos);
    EXPECT_NE(
        BashCompletion(parsed, "/tess").find("--frobnicate)\n        COMPREPLY=($(compgen -W 'fast slow'"),
        std::string::npos);
    EXPECT_NE(ZshCompletion(parsed, "/tess")
                  .find("'--frobnicate[how the pages are frobnicated]:fast|slow:(fast slow)'"),
              std::string::npos);
}

TEST(CliDocsTest, OptionLinesKeepTheirFlagsValuesAndText)
{
    const SHelpText parsed = ParseHelpText(CliUsage(), "quillon-cli");
    ASSERT_FALSE(parsed.arrUsage.empty());
    EXPECT_EQ(parsed.arrUsage.front(), "[OPTIONS] PATH...");
    // Returns the first flag of that name with its option's text. An unknown name gives an empty
    // flag and empty text, so the checks fail on values instead of stopping the test.
    const auto Find = [&](const std::string& name) {
        for (const SHelpOption& option : parsed.arrOptions) {
            for (const SHelpFlag& flag : option.arrFlags) {
                if (flag.strName == name) {
                    return std::make_pair(flag, option.strText);
                }
            }
        }
        return std::make_pair(SHelpFlag{}, std::string());
    };
    EXPECT_EQ(Find("--encoding").first.strValue, "latin1|utf-8");
    EXPECT_EQ(Find("--no-page-breaks").second, "end each page with a form feed, or not");
    EXPECT_EQ(Find("--user-password-file").first.strValue, "FILE");
    EXPECT_EQ(Find("--mkdir").second,
              "create the folder of --output-dir, with its parents, when it does not exist");
    EXPECT_TRUE(Find("--version").first.strValue.empty());
}

// Runs the bash completion function on words (the last one being completed) in folder.
std::vector<std::string> BashCompletions(const std::string& script, const std::string& folder,
                                         const std::string& tessdata, const std::vector<std::string>& words)
{
    // COMP_WORDS starts with the program name, so COMP_CWORD, set to words.size(), points at the
    // last word. For {"--eol", ""}, COMP_CWORD is 2, the empty word being completed.
    std::string call = "source " + script + " && cd " + folder + " && COMP_WORDS=(quillon-cli";
    for (const std::string& word : words) {
        call += " '" + word + "'";
    }
    call += ") && COMP_CWORD=" + std::to_string(words.size()) +
            " && _quillon_cli && printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
    // TESSDATA_PREFIX points the script at the test's own tessdata folder, where the language
    // completions are looked up.
    const test::SProcessResult result = RunProcess({"bash", "-c", call}, {"TESSDATA_PREFIX=" + tessdata});
    EXPECT_EQ(result.nExitCode, 0) << result.strErr;
    std::vector<std::string> replies;
    std::size_t start = 0;
    // Splits the output on newlines and drops empty lines. printf with an empty COMPREPLY still
    // prints one bare newline, and dropping it gives the {} expected for --jobs.
    for (std::size_t end = result.strOut.find('\n'); end != std::string::npos;
         start = end + 1, end = result.strOut.find('\n', start)) {
        if (end > start) {
            replies.push_back(result.strOut.substr(start, end - start));
        }
    }
    return replies;
}

TEST(CliDocsTest, BashCompletesFlagsValuesInstalledLanguagesAndPdfFiles)
{
    CTempDir temp;
    // The trailing slashes let file names be appended by plain concatenation.
    const std::string work = temp.File("work/");
    const std::string tessdata = temp.File("tessdata/");
    // A folder name with a space checks that completions keep it as one word.
    std::filesystem::create_directories(work + "sub dir");
    std::filesystem::create_directories(tessdata);
    for (const char* name : {"a.pdf", "B.PDF", "c.txt"}) {
        WriteText(work + name, "x");
    }
    for (const char* name : {"eng.traineddata", "deu.traineddata", "osd.traineddata", "notes.txt"}) {
        WriteText(tessdata + name, "x");
    }
    const std::string script = temp.File("quillon-cli");
    // The script is given /nowhere as its path, so the languages found must come from the
    // TESSDATA_PREFIX that BashCompletions sets.
    WriteText(script, BashCompletion(ParseHelpText(HelpWithExtraRow(), "quillon-cli"), "/nowhere"));
    using Words = std::vector<std::string>;
    // Each row is the words typed and the sorted replies. --output-dir offers only folders,
    // --settings any file, and --text PDF files in either case plus folders. "eng+d" completes
    // only the part after the last plus, while osd and notes.txt in tessdata are never offered.
    const struct {
        Words words;
        Words replies;
    } arrCases[] = {
        {{"--e"}, {"--encoding", "--eol"}},
        {{"--eol", ""}, {"dos", "mac", "unix"}},
        {{"--encoding", "u"}, {"utf-8"}},
        {{"--frobnicate", ""}, {"fast", "slow"}},
        {{"--ocr-language", ""}, {"deu", "eng"}},
        {{"--ocr-language", "eng+d"}, {"eng+deu"}},
        {{"--output-dir", ""}, {"sub dir"}},
        {{"--jobs", ""}, {}},
        {{"--settings", ""}, {"B.PDF", "a.pdf", "c.txt", "sub dir"}},
        {{"--text", ""}, {"B.PDF", "a.pdf", "sub dir"}},
    };
    for (const auto& row : arrCases) {
        EXPECT_EQ(BashCompletions(script, work, tessdata, row.words), row.replies) << row.words.front();
    }
}

TEST(CliDocsTest, ZshCompletionParses)
{
    // Skips rather than fails where zsh cannot be started.
    if (RunProcess({"zsh", "-c", "true"}).nExitCode != 0) {
        GTEST_SKIP() << "zsh is not installed";
    }
    CTempDir temp;
    WriteText(temp.File("_quillon-cli"), ZshCompletion(ParseHelpText(CliUsage(), "quillon-cli"), "/tess"));
    // zsh -n only parses the script and runs none of it.
    const test::SProcessResult result = RunProcess({"zsh", "-n", temp.File("_quillon-cli")});
    EXPECT_EQ(result.nExitCode, 0) << result.strErr;
}

} // namespace
} // namespace quillon
