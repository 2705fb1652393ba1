// The report lines of runs on many machines (host, finished, shard) and quillon-cli --report-summary,
// which joins the reports of shards and their retries.
#include "cli/CliRunFixture.h"
#include "support/PdfWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <regex>
#include <unistd.h>

namespace quillon::test {
namespace {

// The "KEY COUNT" lines of --report-summary for these counts, every other outcome 0.
std::string CountLines(const std::map<std::string, int>& counts)
{
    // Builds the count block of --report-summary in a fixed order of thirteen outcomes, so a test
    // names only the nonzero counts; {{"converted",1},{"not_pdf",2}} gives "converted
    // 1\nup_to_date 0\nnot_pdf 2\n" followed by ten more keys at 0.
    std::string text;
    // This order must match the order the program prints, because callers compare the whole of
    // standard output against this text.
    for (const char* szKey :
         {"converted", "up_to_date", "not_pdf", "cannot_read", "needs_password", "copy_forbidden", "no_pages",
          "page_range", "no_progress", "out_of_memory", "engine_failed", "cannot_write", "stopped"}) {
        const auto found = counts.find(szKey);
        text += std::string(szKey) + " " + std::to_string(found == counts.end() ? 0 : found->second) + "\n";
    }
    return text;
}

std::string ThisHost()
{
    // The buffer is zeroed and one byte longer than the length passed to gethostname, so its last
    // byte stays a terminator even if the name is cut.
    char name[HOST_NAME_MAX + 1] = {};
    EXPECT_EQ(gethostname(name, HOST_NAME_MAX), 0);
    return name;
}

// The time now as the report writes it, to the second: "2026-12-16T07:40:12".
std::string UtcNowToTheSecond()
{
    // Only whole seconds: the report's time carries milliseconds, and the test compares just its
    // first 19 characters against these bounds.
    const std::time_t now = std::time(nullptr);
    char text[32];
    // gmtime, because the report's time ends in Z; the format gives exactly 19 characters, the
    // same length as the report time's prefix.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", std::gmtime(&now));
    return text;
}

// Every line names this machine and the time its file's turn ended, after the file's own keys and
// before the bytes of a name that is not UTF-8; only a shard's lines name their shard.
TEST_F(CliRunTest, ReportLinesNameTheHostTheTimeFinishedAndOnlyInAShardTheShard)
{
    const std::string good = WritePdf(m_dir.File("good.pdf"), SimpleDoc(1));
    // A name holding a byte that is not UTF-8, so its report line must also carry input_bytes.
    const std::string odd = WritePdf(m_dir.File("caf\xe9.pdf"), SimpleDoc(1));
    const std::string bad = WriteWholeFile(m_dir.File("bad.pdf"), "not a pdf");
    // The report's form, with milliseconds and a Z: "2026-12-16T07:40:12.345Z".
    const std::regex finished(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    // Runs once whole and once as shard 0/1, which holds every file; both give the same three
    // lines and differ only in the shard key.
    for (const std::vector<std::string>& shard : {std::vector<std::string>{}, {"--shard", "0/1"}}) {
        SCOPED_TRACE(shard.empty() ? "whole" : "shard");
        std::vector<std::string> args = {"--quiet", "--report", "-", good, odd, bad};
        args.insert(args.begin(), shard.begin(), shard.end());
        // The bounds are cut to the second, so a line finished later in that same second still
        // compares >= "before", since its 19-character prefix is equal.
        const std::string before = UtcNowToTheSecond();
        const SProcessResult result = Cli(args);
        const std::string after = UtcNowToTheSecond();
        // 1 because bad.pdf is not a PDF.
        EXPECT_EQ(result.nExitCode, 1);
        const std::vector<std::string> lines = Lines(result.strOut);
        ASSERT_EQ(lines.size(), 3u) << result.strOut;
        std::string lastFinished;
        for (const std::string& line : lines) {
            // ordered_json keeps keys in written order, so the comparison below checks their order
            // and not only their presence.
            const nlohmann::ordered_json object = nlohmann::ordered_json::parse(line);
            std::vector<std::string> keys;
            for (const auto& item : object.items()) {
                keys.push_back(item.key());
            }
            std::vector<std::string> expected = {"input",
                                                 "output",
                                                 "outcome",
                                                 "message",
                                                 "pages",
                                                 "pages_without_text",
                                                 "dropped_characters",
                                                 "seconds",
                                                 "host",
                                                 "finished"};
            if (!shard.empty()) {
                expected.push_back("shard");
            }
            // input_bytes and output_bytes appear only on some lines; they are expected after the
            // fixed keys and after shard.
            if (line.find("input_bytes") != std::string::npos) {
                expected.push_back("input_bytes");
            }
            if (line.find("output_bytes") != std::string::npos) {
                expected.push_back("output_bytes");
            }
            EXPECT_EQ(keys, expected) << line;
            EXPECT_EQ(object.at("host"), ThisHost());
            const std::string time = object.at("finished").get<std::string>();
            EXPECT_TRUE(std::regex_match(time, finished)) << time;
            // Plain string comparison orders these times because every field has a fixed width and
            // the largest unit comes first.
            EXPECT_GE(time.substr(0, 19), before);
            EXPECT_LE(time.substr(0, 19), after);
            // lastFinished starts empty, which every time compares greater than or equal to, so
            // the first line always passes.
            EXPECT_GE(time, lastFinished) << "lines come as the turns end";
            lastFinished = time;
            // value() gives "none" when the key is absent, so the whole run passes only if it
            // writes no shard key.
            EXPECT_EQ(object.value("shard", "none"), shard.empty() ? "none" : "0/1");
        }
        // The second line is expected to be the one for the name that is not UTF-8.
        EXPECT_NE(lines[1].find("\"input_bytes\""), std::string::npos) << "the Latin-1 name keeps its bytes";
    }
}

// A shard whose first attempt failed a file and whose retry converted it is done, whichever order
// the reports are given in; a file that failed in every attempt is listed.
TEST_F(CliRunTest, ReportSummaryTakesEachInputsLastLineAcrossShardsAndRetries)
{
    // Both start as non-PDFs; fixed becomes a PDF before the retry, broken only before the last
    // run.
    const std::string fixed = WriteWholeFile(m_dir.File("fixed.pdf"), "damaged");
    const std::string broken = WriteWholeFile(m_dir.File("broken.pdf"), "damaged");
    const std::string good = WritePdf(m_dir.File("good.pdf"), SimpleDoc(1));
    const std::vector<std::string> files = {fixed, good, broken};
    // Runs one shard over all three files with its own report file and gives back only the exit
    // code.
    const auto shard = [&](const char* szShard, const std::string& report) {
        std::vector<std::string> args = {"--quiet", "--shard", szShard, "--report", report};
        args.insert(args.end(), files.begin(), files.end());
        return Cli(args).nExitCode;
    };
    EXPECT_EQ(shard("0/2", m_dir.File("0.jsonl")), 1);
    // Shard 1/2 exits 0, so both failures belong to shard 0/2, which is why only shard 0/2 is
    // retried.
    EXPECT_EQ(shard("1/2", m_dir.File("1.jsonl")), 0);
    const SProcessResult failed = Cli({"--report-summary", m_dir.File("0.jsonl"), m_dir.File("1.jsonl")});
    EXPECT_EQ(failed.nExitCode, 1);
    // The counts, then each input whose last outcome is a failure, one path per line.
    EXPECT_EQ(failed.strOut, CountLines({{"converted", 1}, {"not_pdf", 2}}) + fixed + "\n" + broken + "\n");

    WritePdf(fixed, SimpleDoc(1));
    // Still 1, because broken is still not a PDF.
    EXPECT_EQ(shard("0/2", m_dir.File("0-retry.jsonl")), 1);
    // The retry report is given last, then first; the result must not change, so the summary picks
    // each input's line by its finished time, not by argument order.
    for (const std::vector<std::string>& reports :
         {std::vector<std::string>{"0.jsonl", "1.jsonl", "0-retry.jsonl"},
          {"0-retry.jsonl", "1.jsonl", "0.jsonl"}}) {
        std::vector<std::string> args = {"--report-summary"};
        for (const std::string& report : reports) {
            args.push_back(m_dir.File(report));
        }
        SCOPED_TRACE(reports.front());
        const SProcessResult summary = Cli(args);
        EXPECT_EQ(summary.nExitCode, 1) << summary.strErr;
        // fixed's earlier not_pdf is replaced by its converted line, so the total stays at three
        // inputs.
        EXPECT_EQ(summary.strOut, CountLines({{"converted", 2}, {"not_pdf", 1}}) + broken + "\n");
    }

    WritePdf(broken, SimpleDoc(1));
    EXPECT_EQ(shard("0/2", m_dir.File("0-again.jsonl")), 0);
    const SProcessResult done =
        Cli({"--report-summary", m_dir.File("0-again.jsonl"), m_dir.File("0.jsonl"), m_dir.File("1.jsonl")});
    EXPECT_EQ(done.nExitCode, 0) << done.strErr;
    // No paths follow the counts when no input's last outcome is a failure.
    EXPECT_EQ(done.strOut, CountLines({{"converted", 3}}));
}

// Lines of older reports, without "finished", count in the order read, before any line that has a
// time; names that read alike as text are told apart by their bytes.
TEST_F(CliRunTest, ReportSummaryOrdersLinesWithoutATimeAsReadAndKeepsNamesApartByTheirBytes)
{
    // No line here has "finished": /a.pdf is stopped then converted, so read order makes it
    // converted; /b.pdf is converted.
    const std::string old = WriteWholeFile(
        m_dir.File("old.jsonl"),
        R"({"input":"/a.pdf","output":null,"outcome":"stopped","message":null,"pages":0})"
        "\n"
        R"({"input":"/a.pdf","output":"/a.txt","outcome":"converted","message":null,"pages":1})"
        "\n"
        R"({"input":"/b.pdf","output":null,"outcome":"converted","message":null,"pages":1})"
        "\n"
        // /caf\xe9.pdf and /caf\xe8.pdf
        R"({"input":"/caf\ufffd.pdf","outcome":"converted","input_bytes":"L2NhZukucGRm"})"
        "\n"
        R"({"input":"/caf\ufffd.pdf","outcome":"engine_failed","input_bytes":"L2NhZugucGRm"})");
    // Written out of time order: cannot_read at .345 comes before up_to_date at .344, so the later
    // time wins, not the later line.
    const std::string timed =
        WriteWholeFile(m_dir.File("timed.jsonl"),
                       R"({"input":"/b.pdf","outcome":"cannot_read","finished":"2026-12-16T07:40:12.345Z"})"
                       "\n"
                       R"({"input":"/b.pdf","outcome":"up_to_date","finished":"2026-12-16T07:40:12.344Z"})"
                       "\n");
    // timed is given before old, yet old's untimed lines rank before every timed line, so /b.pdf
    // ends as cannot_read rather than old's converted.
    const SProcessResult result = Cli({"--report-summary", timed, old});
    EXPECT_EQ(result.nExitCode, 1);
    // /a.pdf and one of the two alike names are converted, /b.pdf is cannot_read, the other name
    // is engine_failed; failures print with the name's own bytes.
    EXPECT_EQ(result.strOut, CountLines({{"converted", 2}, {"cannot_read", 1}, {"engine_failed", 1}}) +
                                 "/b.pdf\n/caf\xe8.pdf\n");
}

TEST_F(CliRunTest, ReportSummaryRefusesWhatIsNotAReport)
{
    const std::string good = R"({"input":"/a.pdf","outcome":"converted"})"
                             "\n";
    // Each bad report's text and the line the error must name.
    const struct {
        std::string text;
        int nLine;
    } cases[] = {
        {good + "a.pdf converted\n", 2},
        {good + "\n" + good, 2},
        {R"({"input":"/a.pdf","outcome":"done"})", 1},
        {R"({"input":"/a.pdf"})", 1},
        {R"({"input":7,"outcome":"converted"})", 1},
        {R"(["/a.pdf","converted"])", 1},
        {R"({"input":"/a.pdf","outcome":"converted","finished":12})", 1},
        {R"({"input":"/a.pdf","outcome":"converted","input_bytes":"L2!"})", 1},
        {"%PDF-1.4\n", 1},
    };
    const std::string report = m_dir.File("run.jsonl");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The same file is rewritten for each case.
        WriteWholeFile(report, c.text);
        const SProcessResult result = Cli({"--report-summary", report});
        // A bad report gives exit 2 and no partial summary on standard output.
        EXPECT_EQ(result.nExitCode, 2);
        EXPECT_EQ(result.strOut, "");
        EXPECT_EQ(result.strErr,
                  "quillon-cli: " + report + ": line " + std::to_string(c.nLine) + ": not a report line\n");
    }
    // A report that cannot be read gives the system's error text after its path, with exit 2.
    const SProcessResult missing = Cli({"--report-summary", m_dir.File("none.jsonl")});
    EXPECT_EQ(missing.nExitCode, 2);
    EXPECT_EQ(missing.strErr, "quillon-cli: " + m_dir.File("none.jsonl") + ": No such file or directory\n");
    const SProcessResult folder = Cli({"--report-summary", m_dir.Path()});
    EXPECT_EQ(folder.nExitCode, 2);
    EXPECT_EQ(folder.strErr, "quillon-cli: " + m_dir.Path() + ": Is a directory\n");
    // An empty report, as a shard with no file writes, is a report of nothing.
    const SProcessResult empty = Cli({"--report-summary", WriteWholeFile(report, "")});
    EXPECT_EQ(empty.nExitCode, 0);
    // Exit 0 with all thirteen counts at 0.
    EXPECT_EQ(empty.strOut, CountLines({}));
}

} // namespace
} // namespace quillon::test
