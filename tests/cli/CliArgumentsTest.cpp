// The command line of quillon-cli: what each option does to the options, and what is refused.
#include "cli/CliArguments.h"
#include "cli/CliApp.h"
#include "support/OptionValues.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace quillon::test {
namespace {

// Parses args, expects a Convert action, and replays the recorded changes in order onto default
// options. A later switch therefore overrides an earlier one: "--html" then "--text" leaves output
// mode 0.
ConversionOptions Applied(const std::vector<std::string>& args)
{
    const SCliCommand command = ParseCliArguments(args);
    EXPECT_EQ(command.eAction, SCliCommand::Convert);
    ConversionOptions options;
    for (const auto& change : command.arrChanges) {
        change(options);
    }
    return options;
}

TEST(CliArguments, EachOptionChangesItsField)
{
    struct SCase {
        std::vector<std::string> args;
        // field pulls one int out of the result, so members of different names can share one
        // table.
        std::function<int(const ConversionOptions&)> field;
        int expected;
    };
    using O = ConversionOptions;
    // A pair such as "--raw", "--no-raw" checks that the last switch wins. The --pages case packs
    // three fields into one number: range 1, start 3 and end 9 give 1*10000 + 3*100 + 9 = 10309.
    const SCase cases[] = {
        {{"--html"}, [](const O& o) { return o.m_nOutputMode; }, 1},
        {{"--html", "--text"}, [](const O& o) { return o.m_nOutputMode; }, 0},
        {{"--no-meta"}, [](const O& o) { return o.m_nHtmlMeta; }, 1},
        {{"--no-meta", "--meta"}, [](const O& o) { return o.m_nHtmlMeta; }, 0},
        {{"--no-layout"}, [](const O& o) { return o.m_nLayout; }, 1},
        {{"--raw"}, [](const O& o) { return o.m_nRawMode; }, 0},
        {{"--raw", "--no-raw"}, [](const O& o) { return o.m_nRawMode; }, 1},
        {{"--eol", "unix"}, [](const O& o) { return o.m_nEndOfLine; }, 1},
        {{"--eol=mac"}, [](const O& o) { return o.m_nEndOfLine; }, 2},
        {{"--no-page-breaks"}, [](const O& o) { return o.m_nPageBreaks; }, 1},
        {{"--pages", "3-9"},
         [](const O& o) { return o.m_nPageRange * 10000 + o.m_nStartPage * 100 + o.m_nEndPage; },
         10309},
        {{"--pages=3-9", "--all-pages"}, [](const O& o) { return o.m_nPageRange; }, 0},
        {{"--jobs", "8"}, [](const O& o) { return o.m_nParallelConversions; }, 8},
        {{"--jobs=64"}, [](const O& o) { return o.m_nParallelConversions; }, 64},
        {{"--jobs", "5", "--jobs", "0"}, [](const O& o) { return o.m_nParallelConversions; }, 0},
    };
    for (const SCase& c : cases) {
        std::vector<std::string> args = c.args;
        // A file is appended because a command line without one is refused, as the empty case in
        // RefusedCommandLines shows.
        args.push_back("file.pdf");
        // Only the first argument is traced, which does not tell apart the two cases that both
        // begin with --jobs.
        SCOPED_TRACE(args.front());
        EXPECT_EQ(c.field(Applied(args)), c.expected);
    }
    // The output folder is a text field, which field, returning int, cannot reach.
    EXPECT_EQ(Applied({"--output-dir", "/out", "a.pdf"}).m_strOutputDir, "/out");
}

// Every flag of the option table, over a record whose every field holds a value of its own: the
// flag changes its own field and leaves every other one alone.
TEST(CliArguments, EveryFlagOfTheOptionTableSetsItsOwnField)
{
    struct SCase {
        std::vector<std::string> args;
        ConversionOptions expected;
    };
    // Both the expected record and the parsed one start from before, so any field other than the
    // one the flag is meant to set shows up as a difference.
    const ConversionOptions before = EveryOptionChanged();
    std::vector<SCase> cases;
    // One case is made for each named value of each row. The name at index i selects the value i.
    for (const SOptionRow& row : OptionRows()) {
        for (std::size_t index = 0; index < row.arrNames.size(); ++index) {
            if (row.arrNames[index] == nullptr) {
                continue; // a choice without a switch of its own
            }
            SCase c{{row.arrNames[index]}, before};
            // A Choice name is the argument of the row's flag, so the flag goes in front, as in
            // "--eol" "unix". Any other row's name is a switch by itself.
            if (row.eFlag == EFlagKind::Choice) {
                c.args.insert(c.args.begin(), row.szFlag);
            }
            // The index is stored through the row's member pointer, so a row's second name must
            // set its field to 1.
            c.expected.*row.pnField = static_cast<int>(index);
            cases.push_back(c);
        }
        // Rows that take an argument get extra cases: a text containing a blank, both ends of a
        // number's range, and one page span.
        if (row.eFlag == EFlagKind::Text) {
            SCase c{{row.szFlag, "/some dir"}, before};
            c.expected.*row.pstrField = "/some dir";
            cases.push_back(c);
        } else if (row.eFlag == EFlagKind::Number) {
            for (const int nValue : {row.nMin, row.nMax}) {
                SCase c{{row.szFlag, std::to_string(nValue)}, before};
                c.expected.*row.pnField = nValue;
                cases.push_back(c);
            }
        } else if (row.eFlag == EFlagKind::PageSpan) {
            SCase c{{row.szFlag, "3-9"}, before};
            // A span sets three fields: the range switch to 1 and the first and last page.
            c.expected.m_nPageRange = 1;
            c.expected.m_nStartPage = 3;
            c.expected.m_nEndPage = 9;
            cases.push_back(c);
        }
    }
    // An empty table would make the loop below pass without checking anything.
    ASSERT_FALSE(cases.empty());
    for (SCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // The file is added after the trace was made, so the trace shows only the options under
        // test.
        c.args.push_back("a.pdf");
        const SCliCommand command = ParseCliArguments(c.args);
        // ASSERT ends the whole test at the first case that is not Convert, since replaying its
        // changes would mean nothing.
        ASSERT_EQ(command.eAction, SCliCommand::Convert);
        ConversionOptions options = before;
        for (const auto& change : command.arrChanges) {
            change(options);
        }
        EXPECT_EQ(options, c.expected);
    }
}

TEST(CliArguments, RefusedCommandLines)
{
    // Each line is refused for one reason: no file, an unknown or wrongly cased switch, a
    // malformed or out-of-range value, a switch left without its argument at the end, a value
    // given to a switch that takes none, or --summary combined with options it does not accept.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"--eol", "unix"},
        {"--bogus", "a.pdf"},
        {"--pages", "3", "a.pdf"},
        {"--pages", "a-b", "a.pdf"},
        {"--pages", "1-", "a.pdf"},
        {"--eol", "windows", "a.pdf"},
        {"a.pdf", "--output-dir"},
        {"--html=yes", "a.pdf"},
        // Passwords never come from the argument list.
        {"--owner-password", "secret", "a.pdf"},
        {"--summary"},
        {"--summary", "--no-layout", "a.pdf"},
        {"--settings", "Settings.ini", "--summary", "a.pdf"},
        {"--summary=yes", "a.pdf"},
        {"--verbose=1", "a.pdf"},
        {"--jobs", "65", "a.pdf"},
        {"--jobs", "-1", "a.pdf"},
        {"--jobs", "two", "a.pdf"},
        {"--jobs", "4x", "a.pdf"},
        {"--jobs", "", "a.pdf"},
        {"--jobs=+4", "a.pdf"},
        {"--jobs", "99999999999", "a.pdf"},
        {"a.pdf", "--jobs"},
        {"a.pdf", "--report"},
        {"--quiet=1", "a.pdf"},
        {"--summary", "--quiet", "a.pdf"},
        {"--summary", "--report", "r.jsonl", "a.pdf"},
        {"--summary", "--mkdir", "a.pdf"},
        {"--mkdir=1", "a.pdf"},
    };
    for (const auto& args : refused) {
        EXPECT_EQ(ParseCliArguments(args).eAction, SCliCommand::UsageError) << testing::PrintToString(args);
    }
    // --help is honoured even after a file. "--" ends option parsing, so "--html" after it becomes
    // a path.
    EXPECT_EQ(ParseCliArguments({"a.pdf", "--help"}).eAction, SCliCommand::ShowHelp);
    EXPECT_EQ(ParseCliArguments({"--version"}).eAction, SCliCommand::ShowVersion);
    EXPECT_EQ(ParseCliArguments({"--", "--html"}).arrPaths, (std::vector<std::string>{"--html"}));
    EXPECT_TRUE(ParseCliArguments({"--in-process", "a.pdf"}).bInProcess);
    EXPECT_FALSE(ParseCliArguments({"a.pdf"}).bInProcess);

    // --summary may follow a path and still selects PrintSummary. Paths on both sides of it are
    // kept in their order, and an earlier --verbose still applies.
    const SCliCommand summary = ParseCliArguments({"--verbose", "a.pdf", "--summary", "dir"});
    EXPECT_EQ(summary.eAction, SCliCommand::PrintSummary);
    EXPECT_TRUE(summary.bVerbose);
    EXPECT_EQ(summary.arrPaths, (std::vector<std::string>{"a.pdf", "dir"}));
    EXPECT_TRUE(ParseCliArguments({"--verbose", "--html", "a.pdf"}).bVerbose);
    EXPECT_FALSE(ParseCliArguments({"a.pdf"}).bVerbose);

    // "-" after --report is taken as its argument, not as an option, and is kept as given.
    const SCliCommand reported = ParseCliArguments({"--quiet", "--report", "-", "a.pdf"});
    EXPECT_TRUE(reported.bQuiet);
    EXPECT_EQ(reported.strReportPath, std::optional<std::string>("-"));
    EXPECT_EQ(reported.arrPaths, std::vector<std::string>{"a.pdf"});
    EXPECT_FALSE(ParseCliArguments({"a.pdf"}).bQuiet);
    EXPECT_TRUE(ParseCliArguments({"--mkdir", "--output-dir", "out", "a.pdf"}).bMakeOutputDir);
    EXPECT_FALSE(ParseCliArguments({"--output-dir", "out", "a.pdf"}).bMakeOutputDir);
    // Without --report the optional stays empty.
    EXPECT_FALSE(ParseCliArguments({"a.pdf"}).strReportPath);
}

TEST(CliArguments, NumberOutsideItsRangeIsAUsageErrorThatNamesTheRange)
{
    // A value above the maximum and a value that is not a number get the same message, which names
    // the range rather than the value.
    for (const char* szValue : {"65", "many"}) {
        const SCliCommand command = ParseCliArguments({"--jobs", szValue, "a.pdf"});
        EXPECT_EQ(command.eAction, SCliCommand::UsageError);
        EXPECT_EQ(command.strError, "invalid value for --jobs: a number from 0 to 64") << szValue;
    }
    EXPECT_EQ(ParseCliArguments({"--eol", "windows", "a.pdf"}).strError,
              "--eol: 'windows' is not one of dos|unix|mac");
}

// A page span is FIRST-LAST with FIRST no more than LAST, both from 0 (page 0 counts as 1); anything else
// is a usage error that names the form.
TEST(CliArguments, PagesTakeOnlyAnOrderedSpan)
{
    // Covers reversed ends, negative or signed numbers, missing ends, a single number and a third
    // part; all of them give the one message.
    for (const char* szValue : {"2-1", "-1-3", "3--1", "x-3", "3-y", "3", "1-", "-", "1-2-3", "+1-3"}) {
        const SCliCommand command = ParseCliArguments({"--pages", szValue, "a.pdf"});
        EXPECT_EQ(command.eAction, SCliCommand::UsageError) << szValue;
        EXPECT_EQ(command.strError, "--pages: expected FIRST-LAST, e.g. 3-10") << szValue;
    }
    // "0-4" is accepted because page 0 counts, "2-2" shows that equal ends pass, and "1-99999"
    // shows that a large last page is taken.
    for (const char* szValue : {"0-4", "2-2", "1-99999"}) {
        EXPECT_EQ(ParseCliArguments({"--pages", szValue, "a.pdf"}).eAction, SCliCommand::Convert) << szValue;
    }
}

// A value name matches in any letter case, and a choice may have other names; a wrong one is named
// with the accepted ones.
TEST(CliArguments, ChoicesInAnyCaseWithTheirOtherNames)
{
    const struct {
        const char* szFlag;
        const char* szValue;
        int nExpected;
    } cases[] = {
        {"--encoding", "UTF-8", 1},  {"--encoding", "utf8", 1}, {"--encoding", "UTF8", 1},
        {"--encoding", "Latin1", 0}, {"--eol", "UNIX", 1},      {"--eol", "Mac", 2},
    };
    for (const auto& c : cases) {
        const ConversionOptions options = Applied({c.szFlag, c.szValue, "a.pdf"});
        // The flag decides which field the case checks.
        EXPECT_EQ(std::string(c.szFlag) == "--eol" ? options.m_nEndOfLine : options.m_nTextEncoding,
                  c.nExpected)
            << c.szValue;
    }
    // The message lists only the names in lower case, "latin1|utf-8", not other names such as
    // "utf8".
    EXPECT_EQ(ParseCliArguments({"--encoding", "x", "a.pdf"}).strError,
              "--encoding: 'x' is not one of latin1|utf-8");
    EXPECT_EQ(ParseCliArguments({"--eol=windows", "a.pdf"}).strError,
              "--eol: 'windows' is not one of dos|unix|mac");
    // Switches stay exact.
    EXPECT_EQ(ParseCliArguments({"--HTML", "a.pdf"}).eAction, SCliCommand::UsageError);
}

// The help line of each flag comes from its row of the option table.
TEST(CliArguments, UsageListsFilesAtOnce)
{
    // The expected text includes the padding to the help column and the newlines on both sides, so
    // any change of column width or wording fails this check.
    EXPECT_NE(
        CliUsage().find("\n  --jobs N                   convert N files at once (0: as many as there are "
                        "processors)\n"),
        std::string::npos)
        << CliUsage();
}

TEST(CliArguments, UsageListsTheRunsAccount)
{
    // The first three entries must each start a line. The last is matched anywhere and spans a
    // wrapped line.
    const char* const lines[] = {
        "\n  --skip-existing | --no-skip-existing\n                             leave files whose output was "
        "made from the PDF file as it is, with the same options, or not\n",
        "\n  --report FILE              append one JSON line per file to FILE as its turn ends\n",
        "\n  --quiet                    no status lines and no closing line; messages still\n",
        "the closing line \"Converted C, up to date U, skipped S,\nin T s\" to standard error",
    };
    for (const char* szLine : lines) {
        EXPECT_NE(CliUsage().find(szLine), std::string::npos) << szLine << CliUsage();
    }
}

TEST(CliArguments, RunFilesFromFoldersAndFilesEachOnce)
{
    const CTempDir dir;
    std::filesystem::create_directories(dir.File("tree/sub"));
    WriteWholeFile(dir.File("tree/a.PDF"), "");
    WriteWholeFile(dir.File("tree/sub/b.pdf"), "");
    WriteWholeFile(dir.File("tree/notes.txt"), "");
    // The working folder is changed so that relative arguments resolve inside the temporary
    // folder. It is set back right after the call, before any check runs.
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // "tree", the direct path to a.PDF and the detour to b.pdf name the same two files, and each
    // is expected once. a.PDF shows that the extension matches in any case, notes.txt is left out,
    // and loose.pdf is listed last as an absolute path under the working folder although it was
    // never created.
    const std::vector<std::string> files =
        CollectRunFiles({"tree", dir.File("tree/a.PDF"), "./tree/../tree/sub/b.pdf", "loose.pdf"});
    std::filesystem::current_path(cwd);

    // The files from the tree are sorted so that the test does not depend on the order of the
    // walk.
    std::vector<std::string> fromTree(files.begin(), files.end() - 1);
    std::sort(fromTree.begin(), fromTree.end());
    EXPECT_EQ(fromTree, (std::vector<std::string>{dir.File("tree/a.PDF"), dir.File("tree/sub/b.pdf")}));
    EXPECT_EQ(files.back(), dir.File("loose.pdf"));
}

TEST(CliArguments, RunFilesKeepTheParentOfALinkAndAreStillListedOnce)
{
    const CTempDir dir;
    std::filesystem::create_directories(dir.File("real/inner"));
    std::filesystem::create_directory(dir.File("sub"));
    WriteWholeFile(dir.File("real/doc.pdf"), "");
    // The link's target is relative to the link's own folder, so link points at real/inner and
    // link/.. is real as the system resolves it.
    std::filesystem::create_directory_symlink("real/inner", dir.File("link"));
    const std::vector<std::string> files =
        CollectRunFiles({dir.File("link/../doc.pdf"), dir.File("link/.."), dir.File("sub/../real/doc.pdf"),
                         dir.File("real/doc.pdf")});
    // link/../doc.pdf is kept as written, and the other three arguments yield a single
    // real/doc.pdf between them.
    EXPECT_EQ(files, (std::vector<std::string>{dir.File("link/../doc.pdf"), dir.File("real/doc.pdf")}));
}

TEST(CliArguments, RunFilesGoByTheirPathBelowTheArgumentTheyCameFrom)
{
    const CTempDir dir;
    std::filesystem::create_directories(dir.File("tree/sub"));
    const std::string a = WriteWholeFile(dir.File("tree/a.pdf"), "");
    const std::string b = WriteWholeFile(dir.File("tree/sub/b.pdf"), "");
    const std::string loose = WriteWholeFile(dir.File("loose.pdf"), "");
    // The guard sets the working folder back when it goes out of scope.
    const CWorkingDirGuard guard(dir.Path());
    // A file found in a folder is named by its path below that folder argument. A file given
    // directly is named by its file name alone.
    const std::map<std::string, std::string> tree = {{a, "a.pdf"}, {b, "sub/b.pdf"}};
    const struct {
        std::vector<std::string> args;
        std::map<std::string, std::string> names;
    } cases[] = {
        {{"tree"}, tree},
        {{"tree/"}, tree},
        {{"./tree/../tree"}, tree},
        {{dir.File("tree")}, tree},
        {{"tree/sub", "tree"}, {{a, "a.pdf"}, {b, "b.pdf"}}}, // the first argument names it
        {{"loose.pdf", "./tree/sub/b.pdf"}, {{loose, "loose.pdf"}, {b, "b.pdf"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        // names is filled alongside the result, one entry for each file in the same order.
        const std::vector<std::string> files = CollectRunFiles(c.args, &names);
        // The sizes are checked before names is indexed by the positions of files.
        ASSERT_EQ(names.size(), files.size()) << c.args.front();
        std::map<std::string, std::string> named;
        for (std::size_t index = 0; index < files.size(); ++index) {
            named[files[index]] = names[index];
        }
        EXPECT_EQ(named, c.names) << c.args.front();
    }
}

} // namespace
} // namespace quillon::test
