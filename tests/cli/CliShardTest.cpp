// quillon-cli --shard I/N and --files-from: the list is the one a run without them makes, every
// shard of it together writes what the whole run writes, and a shard run again does its slice again.
#include "cli/CliRunFixture.h"
#include "support/PdfWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

// Each file of the folder, by name, with its bytes.
std::map<std::string, std::string> FolderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    }
    return files;
}

std::vector<nlohmann::json> ReportObjects(const std::string& path)
{
    std::vector<nlohmann::json> objects;
    std::istringstream lines(ReadWholeFile(path));
    for (std::string line; std::getline(lines, line);) {
        objects.push_back(nlohmann::json::parse(line));
    }
    return objects;
}

// "input -> output's name" of each line.
std::vector<std::string> InputsAndOutputs(const std::vector<nlohmann::json>& lines)
{
    std::vector<std::string> pairs;
    for (const nlohmann::json& line : lines) {
        pairs.push_back(line.at("input").get<std::string>() + " -> " +
                        fs::path(line.at("output").get<std::string>()).filename().string());
    }
    return pairs;
}

class CliShardTest : public CliRunTest {
protected:
    // Three documents titled "doc" in three folders, told apart by their page counts, and files
    // around them: a/doc.pdf, a/z.pdf, b/doc.pdf, b/sub/deep.pdf, c/doc.pdf and loose.pdf.
    void SetUp() override
    {
        for (const char* szFolder : {"in/a", "in/b/sub", "in/c"}) {
            fs::create_directories(m_dir.File(szFolder));
        }
        WritePdf(m_dir.File("in/a/doc.pdf"), SimpleDoc(1));
        WritePdf(m_dir.File("in/a/z.pdf"), SimpleDoc(1));
        WritePdf(m_dir.File("in/b/doc.pdf"), SimpleDoc(2));
        WritePdf(m_dir.File("in/b/sub/deep.pdf"), SimpleDoc(1));
        WritePdf(m_dir.File("in/c/doc.pdf"), SimpleDoc(3));
        WritePdf(m_dir.File("loose.pdf"), SimpleDoc(2));
    }

    // Runs quillon-cli into the folder out with a report; its lines.
    std::vector<nlohmann::json> RunInto(const std::string& out, const std::string& report,
                                        std::vector<std::string> args)
    {
        args.insert(args.begin(),
                    {"--quiet", "--mkdir", "--output-dir", m_dir.File(out), "--report", report});
        const SProcessResult result = Cli(args);
        EXPECT_EQ(result.nExitCode, 0) << result.strErr;
        return ReportObjects(report);
    }

    // Runs every shard of nShards, the last first, with listArgs into one folder, and expects
    // the outputs, bytes and names, of the whole run of wholeArgs, each file in exactly the
    // shard of its position, with the output the whole run gave it.
    void ExpectShardsMakeTheWhole(const std::vector<std::string>& wholeArgs,
                                  const std::vector<std::string>& listArgs, int nShards)
    {
        const std::string tag = "shards" + std::to_string(nShards);
        const std::vector<std::string> whole =
            InputsAndOutputs(RunInto(tag + "-whole", m_dir.File(tag + "-whole.jsonl"), wholeArgs));
        ASSERT_EQ(whole.size(), 6u);
        for (int nIndex = nShards - 1; nIndex >= 0; --nIndex) {
            const std::string shard = std::to_string(nIndex) + "/" + std::to_string(nShards);
            SCOPED_TRACE("--shard " + shard);
            std::vector<std::string> args = {"--shard", shard};
            args.insert(args.end(), listArgs.begin(), listArgs.end());
            const std::vector<nlohmann::json> lines =
                RunInto(tag, m_dir.File(tag + "-" + std::to_string(nIndex) + ".jsonl"), args);
            std::vector<std::string> slice;
            for (std::size_t p = static_cast<std::size_t>(nIndex); p < whole.size(); p += nShards) {
                slice.push_back(whole[p]);
            }
            EXPECT_EQ(InputsAndOutputs(lines), slice);
            for (const nlohmann::json& line : lines) {
                EXPECT_EQ(line.value("shard", ""), shard);
            }
        }
        EXPECT_EQ(FolderFiles(m_dir.File(tag)), FolderFiles(m_dir.File(tag + "-whole")));
    }
};

TEST_F(CliShardTest, ShardsOfArgumentsAndFoldersTogetherWriteWhatTheWholeRunWrites)
{
    const std::vector<std::string> args = {m_dir.File("loose.pdf"), m_dir.File("in"),
                                           m_dir.File("in/a/z.pdf")};
    for (const int nShards : {1, 2, 3, 4}) {
        ExpectShardsMakeTheWhole(args, args, nShards);
    }
}

// The list's paths come after the PATH arguments, a folder in it walked as on the command line; a
// path listed twice, or also given as an argument, is still converted once.
TEST_F(CliShardTest, ShardsOfAListTakeItsPathsAfterTheArguments)
{
    const std::string list =
        WriteWholeFile(m_dir.File("list.txt"), m_dir.File("in/b") + "\r\n\n" + m_dir.File("loose.pdf") +
                                                   "\n" + m_dir.File("in") + "\n");
    const std::vector<std::string> whole = {m_dir.File("in/c/doc.pdf"), m_dir.File("loose.pdf"),
                                            m_dir.File("in/b"), m_dir.File("in")};
    ExpectShardsMakeTheWhole(whole,
                             {"--files-from", list, m_dir.File("in/c/doc.pdf"), m_dir.File("loose.pdf")}, 3);
}

// With --null only NUL bytes end a path: a name may hold a line end.
TEST_F(CliShardTest, ShardsOfANulSeparatedListFromStandardInput)
{
    const std::string odd = m_dir.File("in/a/two\nlines.pdf");
    fs::rename(m_dir.File("in/a/z.pdf"), odd);
    const std::string list = WriteWholeFile(m_dir.File("list.bin"),
                                            odd + '\0' + m_dir.File("in") + '\0' + m_dir.File("loose.pdf"));
    const std::string cli = QUILLON_CLI_PATH;
    // Standard input comes from the list through a shell that runs the program in its place.
    const auto fromStdin = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"sh", "-c", "exec \"$0\" \"$@\" < \"$LIST\"", cli});
        return RunProcess(args, {"LIST=" + list});
    };
    std::map<std::string, std::string> joined;
    std::vector<std::string> inputs;
    for (const char* szShard : {"1/2", "0/2"}) {
        const SProcessResult result = fromStdin({"--shard", szShard, "--files-from", "-", "--null",
                                                 "--report", "-", "--quiet", "--output-dir", m_dir.Path()});
        EXPECT_EQ(result.nExitCode, 0) << result.strErr;
        for (const std::string& line : Lines(result.strOut)) {
            inputs.push_back(nlohmann::json::parse(line).at("input").get<std::string>());
        }
    }
    // The whole list: odd, a/doc, b/doc, b/sub/deep, c/doc, loose.
    const std::vector<std::string> expected = {m_dir.File("in/a/doc.pdf"), m_dir.File("in/b/sub/deep.pdf"),
                                               m_dir.File("loose.pdf"),    odd,
                                               m_dir.File("in/b/doc.pdf"), m_dir.File("in/c/doc.pdf")};
    EXPECT_EQ(inputs, expected) << "shard 1/2's files, then shard 0/2's, each in list order";
    EXPECT_NE(ReadWholeFile(m_dir.File("two\nlines.txt")).find("Page 1 line one"), std::string::npos);
    EXPECT_NE(ReadWholeFile(m_dir.File("doc (3).txt")).find("Page 3 line one"), std::string::npos);
}

// Each "doc" falls into a shard of its own, and still gets the number its place in the whole list
// gives it; a shard run again gives its slice again, in the same names.
TEST_F(CliShardTest, CollidingNamesAreNumberedAsInTheWholeRunAndARerunRedoesItsSlice)
{
    const std::vector<std::string> args = {m_dir.File("in/a/doc.pdf"), m_dir.File("in/b/doc.pdf"),
                                           m_dir.File("in/c/doc.pdf")};
    const auto shard = [&](const char* szShard, const std::string& report) {
        std::vector<std::string> shardArgs = {"--shard", szShard};
        shardArgs.insert(shardArgs.end(), args.begin(), args.end());
        return InputsAndOutputs(RunInto("out", report, shardArgs));
    };
    EXPECT_EQ(shard("2/3", m_dir.File("two.jsonl")),
              (std::vector<std::string>{args[2] + " -> " + "doc (3).txt"}));
    EXPECT_EQ(shard("1/3", m_dir.File("one.jsonl")),
              (std::vector<std::string>{args[1] + " -> " + "doc (2).txt"}));
    EXPECT_EQ(shard("0/3", m_dir.File("zero.jsonl")),
              (std::vector<std::string>{args[0] + " -> " + "doc.txt"}));
    const std::map<std::string, std::string> outputs = FolderFiles(m_dir.File("out"));
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_NE(outputs.at("doc (2).txt").find("Page 2 line one"), std::string::npos);
    EXPECT_EQ(outputs.at("doc (2).txt").find("Page 3 line one"), std::string::npos);
    EXPECT_NE(outputs.at("doc (3).txt").find("Page 3 line one"), std::string::npos);

    fs::remove(m_dir.File("out/doc (2).txt"));
    EXPECT_EQ(shard("1/3", m_dir.File("again.jsonl")),
              (std::vector<std::string>{args[1] + " -> " + "doc (2).txt"}));
    EXPECT_EQ(FolderFiles(m_dir.File("out")), outputs);
}

// More shards than files: a job array's spare task converts nothing and does not fail.
TEST_F(CliShardTest, AShardWithNoFileSaysSoAndEndsWithZero)
{
    const std::string report = m_dir.File("spare.jsonl");
    const SProcessResult result = Cli({"--shard", "6/7", "--mkdir", "--output-dir", m_dir.File("out"),
                                       "--report", report, m_dir.File("in")});
    EXPECT_EQ(result.nExitCode, 0) << result.strErr;
    EXPECT_EQ(Lines(result.strErr, "quillon-cli:"),
              (std::vector<std::string>{
                  "quillon-cli: --shard 6/7: no file falls into this shard of the 5 listed"}));
    EXPECT_EQ(ClosingCounts(result.strErr), "Converted 0, up to date 0, skipped 0");
    EXPECT_TRUE(fs::exists(report));
    EXPECT_EQ(ReadWholeFile(report), "");
    EXPECT_TRUE(fs::is_empty(m_dir.File("out")));
    // A list with no PDF file at all is still refused.
    fs::create_directory(m_dir.File("empty"));
    EXPECT_EQ(Cli({"--shard", "0/2", m_dir.File("empty")}).nExitCode, 1);
}

} // namespace
} // namespace quillon::test
