// quillon-cli --skip-existing: an output counts as up to date only for the file and the options that made it.
#include "support/PdfWriter.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

// A one-page document whose text is the word.
SPdfSpec WordDoc(const std::string& word)
{
    // One page whose only line is the word, so documents made from words of equal length come out
    // the same size.
    SPdfSpec doc;
    doc.pages.push_back({.lines = {word}});
    return doc;
}

// The two fields of a JSON report line that these tests read; strOutput is empty when the report
// gives null for the output.
struct SReportLine {
    std::string strOutput;
    std::string strOutcome;
};

class CliSkipExistingTest : public testing::Test {
protected:
    // Every test of this fixture is skipped, the ramfs test included, when a probe in the
    // temporary folder cannot keep a user extended attribute.
    void SetUp() override
    {
        if (!KeepsUserAttributes(m_dir.File("probe"))) {
            GTEST_SKIP() << "the temporary folder keeps no user extended attributes";
        }
    }

    // Runs quillon-cli --skip-existing with the arguments; each input's report line.
    std::map<std::string, SReportLine> Run(const std::vector<std::string>& args)
    {
        // --report - writes the report to standard output, and --quiet keeps other output off it.
        // The case's arguments come after --skip-existing, so a case's --no-skip-existing can
        // override it, as the option test relies on.
        std::vector<std::string> argv = {QUILLON_CLI_PATH, "--skip-existing", "--quiet", "--report", "-"};
        argv.insert(argv.end(), args.begin(), args.end());
        const SProcessResult result = RunProcess(argv);
        // A failing exit is recorded with its error output, but the report is still parsed.
        EXPECT_EQ(result.nExitCode, 0) << result.strErr;
        return ReportLines(result.strOut);
    }

    // Only lines that start with '{' are parsed as JSON and keyed by input path; a later line for
    // the same input replaces an earlier one.
    static std::map<std::string, SReportLine> ReportLines(const std::string& text)
    {
        std::map<std::string, SReportLine> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line.front() != '{') {
                continue;
            }
            const nlohmann::json object = nlohmann::json::parse(line);
            const nlohmann::json& output = object.at("output");
            lines[object.at("input").get<std::string>()] = {
                output.is_null() ? std::string() : output.get<std::string>(), object.at("outcome")};
        }
        return lines;
    }

    // The outcome of each file of the run, in the order of files.
    static std::vector<std::string> Outcomes(const std::map<std::string, SReportLine>& lines,
                                             const std::vector<std::string>& files)
    {
        // A file with no report line shows as "no line", so the comparison names the missing file
        // instead of giving a shorter list.
        std::vector<std::string> outcomes;
        for (const std::string& file : files) {
            const auto found = lines.find(file);
            outcomes.push_back(found == lines.end() ? "no line" : found->second.strOutcome);
        }
        return outcomes;
    }

    CTempDir m_dir;
};

// Moves a to b and b to a, each with its modification time.
void SwapFiles(const std::string& a, const std::string& b)
{
    // The ".swap" name frees a's place before b moves into it; rename keeps each file's
    // modification time.
    const std::string spare = a + ".swap";
    fs::rename(a, spare);
    fs::rename(b, a);
    fs::rename(spare, b);
}

TEST_F(CliSkipExistingTest, FilesThatChangePlacesAreConvertedAgainIntoTheRightOutputs)
{
    const std::string out = m_dir.File("out");
    fs::create_directories(out);
    fs::create_directories(m_dir.File("in/d1"));
    fs::create_directories(m_dir.File("in/d2"));
    struct SCase {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> firstArgs;
        std::vector<std::string> secondArgs;
        std::chrono::hours timeApart; // the second file's age beyond the first's
        std::function<void()> change;
        std::map<std::string, std::string> wordsAfter; // each file's word once changed
    };
    const std::string lower = m_dir.File("a.pdf");
    const std::string upper = m_dir.File("a.PDF");
    const std::string one = m_dir.File("in/d1/a.pdf");
    const std::string two = m_dir.File("in/d2/a.pdf");
    // In the first case the files keep their contents and the second run lists them in the other
    // order. In the second case the swap leaves each path with the other's document and time.
    const SCase cases[] = {
        // The same size and time: only the name tells them apart.
        {"a.pdf and a.PDF change places in the list",
         {lower, upper},
         {"--output-dir", out, lower, upper},
         {"--output-dir", out, upper, lower},
         std::chrono::hours(0),
         [] {},
         {{lower, "Alpha"}, {upper, "Gamma"}}},
        {"d1/a.pdf and d2/a.pdf swap their documents",
         {one, two},
         {"--output-dir", out, m_dir.File("in")},
         {"--output-dir", out, m_dir.File("in")},
         std::chrono::hours(1),
         [&] { SwapFiles(one, two); },
         {{one, "Gamma"}, {two, "Alpha"}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty output folder, so no output is left over from the case
        // before.
        fs::remove_all(out);
        fs::create_directories(out);
        WritePdf(c.files[0], WordDoc("Alpha"));
        WritePdf(c.files[1], WordDoc("Gamma"));
        // Alpha and Gamma are both five letters long, so the two files are the same size and only
        // name, place or time can tell them apart.
        ASSERT_EQ(fs::file_size(c.files[0]), fs::file_size(c.files[1]));
        // Both times lie an hour in the past. For the second case the second file is set an hour
        // older still, so the swap also swaps their times.
        const auto time = fs::file_time_type::clock::now() - std::chrono::hours(1);
        fs::last_write_time(c.files[0], time);
        fs::last_write_time(c.files[1], time - c.timeApart);
        // The first run has no outputs yet, so both files must be converted.
        EXPECT_EQ(Outcomes(Run(c.firstArgs), c.files), (std::vector<std::string>{"converted", "converted"}));

        c.change();
        const std::map<std::string, SReportLine> second = Run(c.secondArgs);
        // After the change both outputs must be made again, not judged up to date.
        EXPECT_EQ(Outcomes(second, c.files), (std::vector<std::string>{"converted", "converted"}));
        for (const auto& [file, word] : c.wordsAfter) {
            ASSERT_TRUE(second.contains(file)) << file;
            // Each output must hold the word its path now has: after the swap, d1/a.pdf holds
            // Gamma, so its output must contain Gamma.
            EXPECT_NE(ReadWholeFile(second.at(file).strOutput).find(word), std::string::npos)
                << file << " into " << second.at(file).strOutput;
        }
        // A third, unchanged run must find the outputs that the second run made up to date.
        EXPECT_EQ(Outcomes(Run(c.secondArgs), c.files),
                  (std::vector<std::string>{"up_to_date", "up_to_date"}));
    }
}

TEST_F(CliSkipExistingTest, OptionsThatShapeTheTextMakeOutputsOutOfDate)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(2));
    struct SCase {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> after;
        const char* szOutcome;
    };
    // Options that change the text must make the output out of date; --jobs only changes how many
    // files run at once, so it must not.
    const SCase cases[] = {
        {"the same options", {}, {}, "up_to_date"},
        {"Latin-1 to UTF-8", {}, {"--encoding", "utf-8"}, "converted"},
        {"HTML without the meta lines", {"--html"}, {"--html", "--no-meta"}, "converted"},
        {"other line ends", {}, {"--eol", "unix"}, "converted"},
        {"no layout", {}, {"--no-layout"}, "converted"},
        {"no page breaks", {}, {"--no-page-breaks"}, "converted"},
        {"one page", {}, {"--pages", "1-1"}, "converted"},
        {"fewer files at once", {}, {"--jobs", "1"}, "up_to_date"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> before = c.before;
        before.push_back(pdf);
        std::vector<std::string> after = c.after;
        after.push_back(pdf);
        std::vector<std::string> first = before;
        // --no-skip-existing goes first, so each case starts from an output made with its own
        // "before" options, whatever the case before left behind.
        first.insert(first.begin(), "--no-skip-existing");
        EXPECT_EQ(Outcomes(Run(first), {pdf}), std::vector<std::string>{"converted"});
        // The second run uses the "after" options; the expected outcome depends on whether they
        // shape the text.
        EXPECT_EQ(Outcomes(Run(after), {pdf}), std::vector<std::string>{c.szOutcome});
        // Once converted with the "after" options, the same options must find the output up to
        // date.
        EXPECT_EQ(Outcomes(Run(after), {pdf}), std::vector<std::string>{"up_to_date"});
    }
}

TEST_F(CliSkipExistingTest, UntouchedOrMovedTreesStayUpToDate)
{
    fs::create_directories(m_dir.File("first/in/sub"));
    fs::create_directories(m_dir.File("first/out"));
    WritePdf(m_dir.File("first/in/a.pdf"), WordDoc("Alpha"));
    WritePdf(m_dir.File("first/in/sub/a.pdf"), WordDoc("Gamma"));
    WritePdf(m_dir.File("first/in/sub/b.pdf"), WordDoc("Delta"));
    WritePdf(m_dir.File("first/loose.pdf"), WordDoc("Omega"));
    // root ends with '/', so the plain concatenations give root + "out", root + "in" and so on.
    const auto runIn = [&](const std::string& root) {
        return Run({"--output-dir", root + "out", root + "in", root + "loose.pdf"});
    };
    const auto files = [&](const std::string& root) {
        return std::vector<std::string>{root + "in/a.pdf", root + "in/sub/a.pdf", root + "in/sub/b.pdf",
                                        root + "loose.pdf"};
    };
    const std::string first = m_dir.File("first/");
    const std::vector<std::string> converted(4, "converted");
    const std::vector<std::string> upToDate(4, "up_to_date");
    // The first run converts all four files: three found in the folder tree and the loose one
    // named on the command line.
    EXPECT_EQ(Outcomes(runIn(first), files(first)), converted);
    EXPECT_EQ(Outcomes(runIn(first), files(first)), upToDate) << "untouched";

    // Another folder, as on another mount point: copies keep their times and attributes.
    const std::string copied = m_dir.File("copied/");
    // cp -a keeps times and extended attributes, so the copy must stay up to date although every
    // path has changed.
    const SProcessResult copy = RunProcess({"cp", "-a", m_dir.File("first"), m_dir.File("copied")});
    ASSERT_EQ(copy.nExitCode, 0) << copy.strErr;
    EXPECT_EQ(Outcomes(runIn(copied), files(copied)), upToDate) << "copied";
    const std::string moved = m_dir.File("moved/");
    // After the rename, "first" no longer exists, and only the new paths can be run.
    fs::rename(m_dir.File("first"), m_dir.File("moved"));
    EXPECT_EQ(Outcomes(runIn(moved), files(moved)), upToDate) << "moved";
}

// A ramfs keeps no extended attributes; a namespace of its own mounts one, and the runs go on inside it.
TEST_F(CliSkipExistingTest, WithoutExtendedAttributesAnOutputNotOlderThanItsPdfIsUpToDate)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    const std::string mountPoint = m_dir.File("ramfs");
    fs::create_directories(mountPoint);
    // Positional parameters start after the "sh" given as $0. set -e stops the script at the first
    // failing step. "mounted" is echoed only after the probe copy into the ramfs has failed. The
    // four runs are: a new conversion; an untouched output; a fresh "kept" output with no record,
    // newer than the PDF; and a PDF touched a day ahead.
    const char* szSteps = R"sh(
        set -e
        cli=$1 dir=$2 pdf=$3 probe=$4
        mount -t ramfs ramfs "$dir"
        if cp --preserve=xattr "$probe" "$dir/probe" 2>/dev/null; then echo "keeps attributes"; exit 0; fi
        echo mounted
        run() { "$cli" --skip-existing --quiet --report - "$dir/doc.pdf"; }
        cp "$pdf" "$dir/doc.pdf"
        run
        run
        rm "$dir/doc.txt"
        printf kept >"$dir/doc.txt"
        run
        echo "text: $(cat "$dir/doc.txt")"
        touch -d tomorrow "$dir/doc.pdf"
        run)sh";
    // A user namespace mapped to root lets the script mount a ramfs without real root rights, and
    // the mount namespace keeps the mount inside it.
    const SProcessResult result =
        RunProcess({"unshare", "--user", "--map-root-user", "--mount", "sh", "-c", szSteps, "sh",
                    QUILLON_CLI_PATH, mountPoint, pdf, m_dir.File("probe")});
    // If the ramfs keeps attributes, the case without attributes cannot be made.
    if (result.strOut.find("keeps attributes") != std::string::npos) {
        GTEST_SKIP() << "this kernel's ramfs keeps extended attributes";
    }
    // Without "mounted", unshare or mount was refused, so the test is skipped instead of failed.
    if (result.strOut.find("mounted") == std::string::npos) {
        GTEST_SKIP() << "cannot mount a ramfs in a namespace of its own: " << result.strErr;
    }
    EXPECT_EQ(result.nExitCode, 0) << result.strErr;
    std::vector<std::string> outcomes;
    std::istringstream lines(result.strOut);
    // Only the report lines, which start with '{', give outcomes; the echoed lines are skipped.
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("{")) {
            outcomes.push_back(nlohmann::json::parse(line).at("outcome"));
        }
    }
    // Converted, then untouched, then an output with no record that is newer than the PDF file,
    // then a PDF file newer than its output.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"converted", "up_to_date", "up_to_date", "converted"}));
    // The third run judged "kept" up to date, so it left it in place instead of converting again.
    EXPECT_NE(result.strOut.find("text: kept\n"), std::string::npos) << result.strOut;
}

} // namespace
} // namespace quillon::test
