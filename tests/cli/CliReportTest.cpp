// What quillon-cli tells: Poppler's own texts, the summaries, the hints, the live progress line, the
// run report and the closing line.
#include "cli/CliRunFixture.h"
#include "engine/run/SummaryReport.h"
#include "support/PdfEncrypt.h"
#include "support/PdfWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace quillon::test {
namespace {

// A PDF cut off before its cross-reference table: Poppler complains and cannot open it.
std::string WriteTruncatedPdf(const std::string& path)
{
    // Cut just after the newline that precedes "xref", so the cross-reference table and everything
    // after it are gone.
    const std::string bytes = BuildPdf(SimpleDoc(1));
    // If "\nxref\n" were absent, find gives npos, npos + 1 wraps to 0, and the file would be
    // empty.
    return WriteWholeFile(path, bytes.substr(0, bytes.find("\nxref\n") + 1));
}

TEST_F(CliRunTest, PopplersOwnTextsOnlyWithVerboseEachAfterTheFilesPath)
{
    const std::string truncated = WriteTruncatedPdf(m_dir.File("truncated.pdf"));
    const std::string good = WritePdf(m_dir.File("good.pdf"), SimpleDoc(1));
    // Without --verbose none of Poppler's own texts reach standard error.
    const SProcessResult quiet = Cli({truncated, good});
    EXPECT_EQ(quiet.nExitCode, 1);
    EXPECT_EQ(quiet.strErr.find("Syntax"), std::string::npos) << quiet.strErr;

    const std::string trailerLine = truncated + ": Syntax Error: Couldn't find trailer dictionary";
    std::vector<std::vector<std::string>> arrEngineLines;
    // Three ways of running, the helper, the in-process engine and --summary, must each show the
    // trailer line under the file's path.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--verbose", truncated, good},
                                                 {"--in-process", "--verbose", truncated, good},
                                                 {"--summary", "--verbose", truncated, good}}) {
        SCOPED_TRACE(args.front());
        const SProcessResult verbose = Cli(args);
        EXPECT_EQ(verbose.nExitCode, 1);
        // Only the lines holding "Syntax", which are Poppler's.
        const std::vector<std::string> lines = Lines(verbose.strErr, "Syntax");
        EXPECT_THAT(lines, testing::Contains(trailerLine)) << verbose.strErr;
        for (const std::string& line : lines) {
            // rfind with position 0 tests a prefix: each such line starts with the file's path and
            // ": Syntax ".
            EXPECT_EQ(line.rfind(truncated + ": Syntax ", 0), 0u) << line;
        }
        EXPECT_EQ(verbose.strOut.find("Syntax"), std::string::npos);
        arrEngineLines.push_back(lines);
    }
    // Only the helper's and in-process lines are compared; the --summary lines are collected but
    // not checked against them.
    EXPECT_EQ(arrEngineLines[0], arrEngineLines[1]) << "the helper and the in-process engine tell the same";
}

// The summary pane's text of a file, as the window builds it.
std::string SummaryHeadText(const std::string& path)
{
    // Joins the segments' text, dropping anything else they carry, so it can be compared with the
    // plain text the program prints.
    std::string text;
    for (const SSummarySegment& segment : SummaryHead(ReadSummaryFile(path))) {
        text += segment.strText;
    }
    return text;
}

TEST_F(CliRunTest, SummaryPrintsEachFilesReportAsPlainText)
{
    // The directory is passed as an input, and the letter inside it is summarised.
    std::filesystem::create_directory(m_dir.File("in"));
    const std::string letter = WritePdf(m_dir.File("in/letter.pdf"), SimpleDoc(3));
    const std::string bad = WriteWholeFile(m_dir.File("bad.pdf"), "not a pdf");
    const std::string locked = m_dir.File("locked.pdf");
    // RC4 keeps the header's version 1.4; qpdf writes AES-256 files as 1.7.
    ASSERT_TRUE(EncryptPdf(letter, locked, "", "owner", false, true, true, true, EEncryption::Rc4_128));

    // Exit 1 because bad.pdf cannot be read.
    const SProcessResult result = Cli({"--summary", m_dir.File("in"), bad, locked});
    EXPECT_EQ(result.nExitCode, 1);
    // The part after each file's head; "%s" holds the copying permission, the only part that
    // differs between letter and locked.
    const std::string body = "\tPDF Version: 1.4 (Acrobat 5.x) \n\tPage Size: 816 x 1056 Pixel\n"
                             "\tNumber of Pages: 3\nPDF Security:\n\tPrinting: Allowed\n"
                             "\tDocument Assembly: Allowed\n\tContent Copying or Extraction: %s\n"
                             "\tCommenting: Allowed\n";
    // Replaces the two characters of "%s" with the given text.
    const auto bodyWith = [&](const std::string& copying) {
        std::string text = body;
        return text.replace(text.find("%s"), 2, copying);
    };
    // Files in input order, a blank line between them; bad has its head and no body.
    EXPECT_EQ(result.strOut, SummaryHeadText(letter) + bodyWith("Allowed") + "\n" + SummaryHeadText(bad) +
                                 "\n" + SummaryHeadText(locked) + bodyWith("Not Allowed"));
    // The only text on standard error is the bad file's message.
    EXPECT_EQ(Lines(result.strErr), std::vector<std::string>{bad + ": Not a valid pdf file!"});

    const SProcessResult allGood = Cli({"--summary", letter});
    EXPECT_EQ(allGood.nExitCode, 0);
    EXPECT_EQ(allGood.strOut, SummaryHeadText(letter) + bodyWith("Allowed"));
    EXPECT_EQ(allGood.strErr, "");
    // --summary converts nothing.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("in/letter.txt")));
}

TEST_F(CliRunTest, SummaryCountsPagesWithoutTextOnlyWhenThereAreAny)
{
    // pages[1] is the second page, so "1 of 3" is expected.
    SPdfSpec doc = SimpleDoc(3);
    doc.pages[1].lines.clear();
    const std::string pdf = WritePdf(m_dir.File("gap.pdf"), doc);
    const SProcessResult result = Cli({"--summary", pdf});
    EXPECT_EQ(result.nExitCode, 0);
    // The line sits between the page count and the security block.
    EXPECT_NE(result.strOut.find("\tNumber of Pages: 3\n\tPages Without Text: 1 of 3\nPDF Security:\n"),
              std::string::npos)
        << result.strOut;
    const SProcessResult full = Cli({"--summary", WritePdf(m_dir.File("full.pdf"), SimpleDoc(3))});
    // Absent when every page has text.
    EXPECT_EQ(full.strOut.find("Without Text"), std::string::npos);
}

// Characters Latin-1 cannot write and pages without text are told once, at the end, with what would help;
// each file's counts are in the report, and on standard error only with --verbose.
TEST_F(CliRunTest, HintsComeOnceAtTheEndAndEachFilesCountsOnlyWithVerbose)
{
    SPdfSpec doc;
    // The two characters are what the hint and the count of 2 below refer to.
    doc.pages.push_back({612, 792, {"\x80 5 and \x80 6 \x93quoted\x94"}}); // two euro signs
    const std::string euro = WritePdf(m_dir.File("euro.pdf"), doc);
    const std::string euro2 = WritePdf(m_dir.File("euro2.pdf"), doc);
    SPdfSpec gapDoc = SimpleDoc(3);
    gapDoc.pages[1].lines.clear();
    const std::string gap = WritePdf(m_dir.File("gap.pdf"), gapDoc);
    // 2 files: euro and euro2; gap has no such character.
    const std::string latin1Hint =
        "quillon-cli: 2 files lost characters that Latin-1 cannot write; --encoding utf-8 keeps them";
    const std::string ocrHint = "quillon-cli: 1 page had no text; --ocr reads scanned pages";
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> expectedLines; // before the closing line
    } cases[] = {
        {{}, {latin1Hint, ocrHint}},
        {{"--quiet"}, {latin1Hint, ocrHint}},
        {{"--verbose"},
         {euro + ": 2 characters could not be written in Latin-1",
          euro2 + ": 2 characters could not be written in Latin-1", gap + ": 1 page without text", latin1Hint,
          ocrHint}},
        {{"--encoding", "utf-8"}, {ocrHint}},
        {{"--ocr"}, {latin1Hint}},
    };
    // The report is removed first because reports are appended to.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        const std::string report = m_dir.File("run.jsonl");
        std::filesystem::remove(report);
        // --no-skip-existing, so every case converts all three files again even though earlier
        // cases left their text files.
        args.insert(args.end(), {"--no-skip-existing", "--report", report, euro, euro2, gap});
        const SProcessResult result = Cli(args);
        EXPECT_EQ(result.nExitCode, 0);
        std::vector<std::string> lines = Lines(result.strErr);
        // The closing line is dropped only if it reports all three files converted.
        if (!lines.empty() && lines.back().rfind("Converted 3,", 0) == 0) {
            lines.pop_back();
        }
        // --verbose begins with the sandbox's level, which depends on the kernel.
        if (!lines.empty() && lines.front().starts_with("sandbox: ")) {
            lines.erase(lines.begin());
        }
        EXPECT_EQ(lines, c.expectedLines) << result.strErr;
        // Only the utf-8 case starts with --encoding: then nothing is dropped and all three lines
        // show 0; otherwise euro and euro2 show 2.
        const bool bLatin1 = c.args.empty() || c.args.front() != "--encoding";
        EXPECT_EQ(
            Lines(ReadWholeFile(report), bLatin1 ? "\"dropped_characters\":2" : "\"dropped_characters\":0")
                .size(),
            bLatin1 ? 2u : 3u)
            << ReadWholeFile(report);
        // Only gap has an empty page; the comma keeps a count such as 12 from matching.
        EXPECT_EQ(Lines(ReadWholeFile(report), "\"pages_without_text\":1,").size(), 1u)
            << ReadWholeFile(report);
    }
}

TEST_F(CliRunTest, SummaryRefusesConversionOptionsAndHelpNamesIt)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    // Each combination must exit 2 before writing anything, with the option in different places.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--summary", "--html", pdf},
          {"--pages", "1-2", "--summary", pdf},
          {"--summary", "--output-dir", m_dir.Path(), pdf},
          {"--summary", "--settings", m_dir.File("Settings.ini"), pdf},
          {"--summary", "--open", pdf},
          {"--summary", "--in-process", pdf},
          {"--summary", "--owner-password-file", m_dir.File("pw"), pdf}}) {
        const SProcessResult result = Cli(args);
        EXPECT_EQ(result.nExitCode, 2) << testing::PrintToString(args);
        EXPECT_EQ(result.strOut, "");
    }
    // No refused run produced text or HTML.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.htm")));
    const std::string help = Cli({"--help"}).strOut;
    EXPECT_NE(help.find("--summary"), std::string::npos);
    EXPECT_NE(help.find("--verbose"), std::string::npos);
}

TEST_F(CliRunTest, ATerminalGetsOneLiveProgressLineAPipeTheStatusLines)
{
    const std::string bad = WriteWholeFile(m_dir.File("bad.pdf"), "not a pdf");
    // A valid 300-page file, converted after the bad one.
    const std::string pdf = WritePdf(m_dir.File("long.pdf"), SimpleDoc(300));
    const std::string message = bad + ": Not a valid pdf file!";

    // On pipes the status lines go to standard output, the message and closing line to standard
    // error.
    const SProcessResult piped = Cli({bad, pdf});
    EXPECT_EQ(piped.nExitCode, 1);
    EXPECT_EQ(Lines(piped.strOut),
              (std::vector<std::string>{"Converting.....", "File 2 of 2, 100%", "Convert Finished"}));
    // The time at the end varies, so only this prefix is compared.
    const std::string closing = "Converted 1, up to date 0, skipped 1, in ";
    ASSERT_EQ(Lines(piped.strErr).size(), 2u) << piped.strErr;
    EXPECT_EQ(Lines(piped.strErr)[0], message);
    EXPECT_EQ(Lines(piped.strErr)[1].rfind(closing, 0), 0u) << piped.strErr;

    CPseudoTerminal terminal;
    // Skipped where no pseudo-terminal can be opened.
    if (!terminal.Error().empty()) {
        GTEST_SKIP() << terminal.Error();
    }
    // With standard error on the terminal, standard output stays empty.
    const SProcessResult live = CliOnTerminal(terminal, {bad, pdf});
    EXPECT_EQ(live.nExitCode, 1);
    EXPECT_EQ(live.strOut, "");
    // The line was drawn after each file, cleared for the message and at the end.
    EXPECT_NE(live.strErr.find("\r1 of 2 files"), std::string::npos) << live.strErr;
    EXPECT_NE(live.strErr.find("\r2 of 2 files"), std::string::npos) << live.strErr;
    // Screen replays the overwriting: the cleared progress leaves only the message, the closing
    // line and an empty last line after the final newline.
    const std::vector<std::string> screen = Screen(live.strErr);
    ASSERT_EQ(screen.size(), 3u) << live.strErr;
    EXPECT_EQ(screen[0], message);
    EXPECT_EQ(screen[1].rfind(closing, 0), 0u) << live.strErr;
    EXPECT_EQ(screen[2], "");
    // The good file was still converted.
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("long.txt")));
}

TEST_F(CliRunTest, ReportHoldsALinePerFileOfAMixedRun)
{
    // A named pipe nobody writes hangs the engine until the lowered time limit, which leaves a
    // loaded machine's helpers (under ThreadSanitizer, say) time to convert the good files.
    std::filesystem::create_directories(m_dir.File("one"));
    // Two inputs with the same name, so their outputs collide in out.
    std::filesystem::create_directories(m_dir.File("two"));
    std::filesystem::create_directories(m_dir.File("out"));
    const std::string good = WritePdf(m_dir.File("one/good.pdf"), SimpleDoc(2));
    const std::string twin = WritePdf(m_dir.File("two/good.pdf"), SimpleDoc(2));
    const std::string bad = WriteWholeFile(m_dir.File("bad.pdf"), "not a pdf");
    const std::string locked = m_dir.File("locked.pdf");
    // Locked with a user password that the run does not give.
    ASSERT_TRUE(EncryptPdf(good, locked, "user-pw", "owner-pw", true));
    const std::string hang = m_dir.File("hang.pdf");
    ASSERT_EQ(mkfifo(hang.c_str(), 0600), 0);
    const std::string short1 = WritePdf(m_dir.File("short.pdf"), SimpleDoc(1));
    const std::string last = WritePdf(m_dir.File("last.pdf"), SimpleDoc(2));
    // Lowers the time limit to the 3 seconds the hang message names.
    const std::string settings = WriteWholeFile(m_dir.File("Settings.ini"), "[Engine]\nFile Timeout=3\n");
    // An existing, empty report.
    const std::string report = WriteWholeFile(m_dir.File("run.jsonl"), "");
    // One line per file in input order; twin's output gets " (2)" because good.txt is taken, and
    // --pages 2-2 gives pages 1, while short1 has only one page.
    const std::vector<std::string> expected = {
        good + " | " + m_dir.File("out/good.txt") + " | converted | null | 1",
        twin + " | " + m_dir.File("out/good (2).txt") + " | converted | null | 1",
        bad + " | null | not_pdf | Not a valid pdf file! | 0",
        locked + " | null | needs_password | needs a password: give --user-password-file | 0",
        hang + " | null | no_progress | The '" + hang +
            "' file could not be converted (no progress for 3 seconds) and was skipped. | 0",
        short1 + " | null | page_range | The '" + short1 +
            "' file only contain 1 pages, please correct the page range in the setting dialog and try again. "
            "| 0",
        last + " | null | stopped | null | 0",
    };
    const std::vector<std::string> files = {good, twin, bad, locked, hang, short1, last};
    std::vector<std::string> args = {"--settings", settings,       "--pages",
                                     "2-2",        "--output-dir", m_dir.File("out")};
    args.insert(args.end(), files.begin(), files.end());

    std::vector<std::string> toFile = args;
    toFile.insert(toFile.begin(), {"--report", report});
    const SProcessResult first = Cli(toFile);
    EXPECT_EQ(first.nExitCode, 1);
    EXPECT_EQ(ReportFields(ReadWholeFile(report)), expected);
    // 2 + 0 + 4 covers six of the seven files: bad, locked, hang and short1 are skipped, and last,
    // stopped, is in none of the three counts.
    EXPECT_EQ(ClosingCounts(first.strErr), "Converted 2, up to date 0, skipped 4");
    // With the report in a file, the status lines stay on standard output.
    EXPECT_EQ(Lines(first.strOut).front(), "Converting.....");

    // "-" puts the lines on standard output and the status lines on standard error.
    std::vector<std::string> toOut = args;
    toOut.insert(toOut.begin(), {"--report", "-"});
    const SProcessResult second = Cli(toOut);
    EXPECT_EQ(second.nExitCode, 1);
    EXPECT_EQ(ReportFields(second.strOut), expected);
    // With "-", the one "Converting" line moves to standard error.
    EXPECT_EQ(Lines(second.strErr, "Converting").size(), 1u);
    EXPECT_EQ(ReportFields(ReadWholeFile(report)), expected) << "standard output's lines went to the file";

    // Appended, never replaced.
    EXPECT_EQ(Cli(toFile).nExitCode, 1);
    // The third run appends its seven lines after the first run's.
    std::vector<std::string> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(ReportFields(ReadWholeFile(report)), twice);
}

TEST_F(CliRunTest, ClosingLineAgreesWithTheExitStatusAndQuietDropsIt)
{
    const std::string a = WritePdf(m_dir.File("a.pdf"), SimpleDoc(1));
    const std::string b = WritePdf(m_dir.File("b.pdf"), SimpleDoc(1));
    const std::string bad = WriteWholeFile(m_dir.File("bad.pdf"), "not a pdf");
    // a.txt is up to date (converted, then its text replaced in place, which keeps what made it), b.txt
    // missing.
    const auto makeUpToDate = [&] {
        // b.txt is removed, so b converts in every case.
        std::filesystem::remove(m_dir.File("b.txt"));
        // a is converted once, then its text is replaced; per the test's comment, a.txt still
        // counts as up to date.
        EXPECT_EQ(Cli({"--quiet", a}).nExitCode, 0);
        WriteWholeFile(m_dir.File("a.txt"), "kept");
    };
    struct SCase {
        const char* name;
        std::vector<std::string> args;
        int nExitCode;
        std::string expectedCounts;
        bool bKept;
    };
    // bKept tells whether a.txt still reads "kept"; with no option a.txt is converted again, as
    // with --no-skip-existing.
    const SCase cases[] = {
        {"every file converted", {a, b}, 0, "Converted 2, up to date 0, skipped 0", false},
        {"skip up to date", {"--skip-existing", a, b}, 0, "Converted 1, up to date 1, skipped 0", true},
        {"no skip", {"--no-skip-existing", a, b}, 0, "Converted 2, up to date 0, skipped 0", false},
        {"one skipped", {"--skip-existing", a, bad, b}, 1, "Converted 1, up to date 1, skipped 1", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeUpToDate();
        const SProcessResult result = Cli(c.args);
        EXPECT_EQ(result.nExitCode, c.nExitCode);
        EXPECT_EQ(ClosingCounts(result.strErr), c.expectedCounts);
        EXPECT_EQ(ReadWholeFile(m_dir.File("a.txt")) == "kept", c.bKept);
        // b is converted in every case.
        EXPECT_NE(ReadWholeFile(m_dir.File("b.txt")).find("Page 1 line one"), std::string::npos);

        // --quiet keeps the messages only.
        makeUpToDate();
        std::vector<std::string> quietArgs = c.args;
        quietArgs.insert(quietArgs.begin(), "--quiet");
        const SProcessResult quiet = Cli(quietArgs);
        EXPECT_EQ(quiet.nExitCode, c.nExitCode);
        EXPECT_EQ(quiet.strOut, "");
        // With --quiet, standard error holds only the bad file's message, and only when the run
        // fails.
        EXPECT_EQ(quiet.strErr, c.nExitCode == 0 ? "" : bad + ": Not a valid pdf file!\n");
    }
}

TEST_F(CliRunTest, AReportThatCannotBeWrittenIsAMessageAndNoLineIsCut)
{
    const std::string pdf = WritePdf(m_dir.File("a.pdf"), SimpleDoc(1));
    // Every write to /dev/full fails with "No space left on device".
    const SProcessResult full = Cli({"--report", "/dev/full", pdf});
    EXPECT_EQ(full.nExitCode, 1);
    EXPECT_THAT(Lines(full.strErr), testing::Contains("quillon-cli: /dev/full: No space left on device"));
    // The conversion goes on after the report fails; the run exits 1.
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("a.txt"))) << "the run went on";

    // A file-size limit ends the report in the middle of a line, as a full disk does.
    std::vector<std::string> args = {"sh",
                                     "-c",
                                     "trap '' XFSZ; exec prlimit --fsize=1000 \"$@\"",
                                     "sh",
                                     QUILLON_CLI_PATH,
                                     "--report",
                                     m_dir.File("run.jsonl")};
    // Twelve long names make the report pass the 1000-byte limit before its last line.
    for (int n = 0; n < 12; ++n) {
        args.push_back(
            WritePdf(m_dir.File("doc-with-a-rather-long-name-" + std::to_string(n) + ".pdf"), SimpleDoc(1)));
    }
    // The shell ignores SIGXFSZ, so a write past the limit fails with "File too large" instead of
    // killing the program.
    const SProcessResult limited = RunProcess(args);
    // If prlimit itself complains, the limit could not be set.
    if (limited.strErr.find("prlimit") != std::string::npos) {
        GTEST_SKIP() << "prlimit cannot lower the file-size limit here: " << limited.strErr;
    }
    EXPECT_EQ(limited.nExitCode, 1);
    EXPECT_THAT(Lines(limited.strErr),
                testing::Contains("quillon-cli: " + m_dir.File("run.jsonl") + ": File too large"));
    const std::string text = ReadWholeFile(m_dir.File("run.jsonl"));
    ASSERT_FALSE(text.empty());
    // Ending on a newline means each line was written whole or not at all.
    EXPECT_EQ(text.back(), '\n') << "a line was cut";
    // Fewer than 12 lines, so the limit did end the report early.
    EXPECT_LT(Lines(text).size(), 12u);
    // Every line left in the file is a complete report line.
    EXPECT_EQ(ReportFields(text).size(), Lines(text).size());
}

} // namespace
} // namespace quillon::test
