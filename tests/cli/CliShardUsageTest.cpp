// The command lines of --shard, --files-from, --null and --report-summary that quillon-cli refuses,
// and a list it cannot read.
#include "cli/CliRunFixture.h"
#include "support/PdfWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillon::test {
namespace {

// Every usage refusal is expected to end its error output with this line after the error; the
// unreadable-list test below expects its error alone, without it.
constexpr const char* kTryHelp = "Try 'quillon-cli --help' for more information.\n";

// Each row is a command line that must exit with status 2, print nothing on standard output, and
// print "quillon-cli: ", the row's message, a newline and kTryHelp on standard error.
TEST_F(CliRunTest, RefusedShardsListsAndSummariesAreUsageErrors)
{
    // The list names the PDF file by its full path followed by a newline; it feeds the
    // --files-from rows and the accepted run at the end.
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    const std::string list = WriteWholeFile(m_dir.File("list.txt"), pdf + "\n");
    const std::string notI = "' is not I/N with 0 <= I < N <= 100000";
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--shard"}, "--shard needs a value"},
        {{"--shard", "3", "doc.pdf"}, "--shard: '3" + notI},
        {{"--shard", "4/4", "doc.pdf"}, "--shard: '4/4" + notI},
        {{"--shard", "-1/4", "doc.pdf"}, "--shard: '-1/4" + notI},
        {{"--shard", "1/0", "doc.pdf"}, "--shard: '1/0" + notI},
        {{"--shard", "1/100001", "doc.pdf"}, "--shard: '1/100001" + notI},
        {{"--shard", "a/b", "doc.pdf"}, "--shard: 'a/b" + notI},
        {{"--shard", " 1/4", "doc.pdf"}, "--shard: ' 1/4" + notI},
        {{"--shard", "1/4x", "doc.pdf"}, "--shard: '1/4x" + notI},
        {{"--shard", "1/4/4", "doc.pdf"}, "--shard: '1/4/4" + notI},
        {{"--shard=+1/4", "doc.pdf"}, "--shard: '+1/4" + notI},
        {{"--shard", "0/2", "--shard", "1/2", "doc.pdf"}, "--shard: given twice"},
        {{"--null", "doc.pdf"}, "--null needs --files-from"},
        {{"--files-from", list, "--files-from", list, "doc.pdf"}, "--files-from: given twice"},
        {{"--files-from", "-", "-"}, "--files-from - and the PATH - cannot both read standard input"},
        {{"--summary", "--shard", "0/2", "doc.pdf"}, "--summary takes no conversion options"},
        {{"--summary", "--files-from", list, "doc.pdf"}, "--summary takes no conversion options"},
        {{"--report-summary"}, "--report-summary: no report file given"},
        {{"--report-summary", "--shard", "0/2", "r.jsonl"}, "--report-summary takes no other option"},
        {{"--report-summary", "--verbose", "r.jsonl"}, "--report-summary takes no other option"},
        {{"--summary", "--report-summary", "r.jsonl"}, "--summary and --report-summary exclude each other"},
    };
    // The rows run in order, and each must fail on its own.
    for (const auto& c : cases) {
        // Prints the row's arguments with any failure, so the row at fault can be found.
        SCOPED_TRACE(testing::PrintToString(c.args));
        const SProcessResult result = Cli(c.args);
        EXPECT_EQ(result.nExitCode, 2);
        EXPECT_EQ(result.strErr, "quillon-cli: " + c.error + "\n" + kTryHelp);
        EXPECT_EQ(result.strOut, "");
    }
    // No refused line may have converted doc.pdf into doc.txt beside it.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.txt")));
    // The one refused line, accepted in its other spellings.
    EXPECT_EQ(Cli({"--shard=0/1", "--files-from", list}).nExitCode, 0);
    // The largest shard the rule allows: I = N - 1 with N at the cap of 100000.
    EXPECT_EQ(Cli({"--shard", "99999/100000", "--quiet", pdf}).nExitCode, 0);
}

// A list that cannot be read is the command line's fault, as with diff and grep: status 2, and
// nothing made, not even the --mkdir folder.
TEST_F(CliRunTest, AListThatCannotBeReadEndsTheRunBeforeItStarts)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    // Two lists that cannot be read: a path that does not exist, and the temporary folder itself.
    for (const std::string& list : {m_dir.File("missing.txt"), m_dir.Path()}) {
        SCOPED_TRACE(list);
        const SProcessResult result =
            Cli({"--files-from", list, "--mkdir", "--output-dir", m_dir.File("out"), pdf});
        EXPECT_EQ(result.nExitCode, 2);
        // The expected reason is the system's error text for each case.
        const std::string reason = list == m_dir.Path() ? "Is a directory" : "No such file or directory";
        // Unlike the usage refusals, this error carries no kTryHelp line.
        EXPECT_EQ(result.strErr, "quillon-cli: " + list + ": " + reason + "\n");
        // --mkdir would have made the out folder, so its absence shows the run stopped before
        // making anything.
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("out")));
    }
    // A list of nothing but blank lines gives no file, as an empty folder does.
    const std::string blank = WriteWholeFile(m_dir.File("blank.txt"), "\n\r\n\n");
    // "\n\r\n\n" holds three lines, one of them only a carriage return; all three must count as
    // blank.
    const SProcessResult empty = Cli({"--files-from", blank});
    // Status 1, not 2: a list with no files is reported like a folder with no PDF files, not as a
    // command-line fault.
    EXPECT_EQ(empty.nExitCode, 1);
    EXPECT_EQ(empty.strErr, "quillon-cli: no PDF files found in " + blank + "\n");
}

} // namespace
} // namespace quillon::test
