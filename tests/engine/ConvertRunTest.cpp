// A run over real files: progress, messages, page ranges, output naming and the result opened at the end.
#include "engine/run/ConvertRun.h"
#include "engine/pdf/PdfConverter.h"
#include "support/PdfEncrypt.h"
#include "support/PdfWriter.h"
#include "support/RecordingHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>

namespace quillon::test {
namespace {

// Each Run builds a fresh CConvertRun over the shared host and converter, so the events from
// several runs in one test pile up in m_host.
class ConvertRunTest : public testing::Test {
protected:
    SRunSummary Run(const std::vector<std::string>& files)
    {
        CConvertRun run(m_host, m_converter);
        return run.OnStartConvert(files, m_options);
    }

    // Writes a generated document of nPages pages into the temporary folder and returns its path.
    // The tests later find its pages in the output by their "Page N line one" text.
    std::string Pdf(const std::string& name, int nPages = 1)
    {
        return WritePdf(m_dir.File(name), SimpleDoc(nPages));
    }

    CTempDir m_dir;
    CRecordingHost m_host;
    CInProcessConverter m_converter;
    ConversionOptions m_options;
};

// A file that is not a PDF gets a message and a report but no progress step. The events jump from
// 1 of 3 (33%) to 3 of 3, and no bad.txt is written.
TEST_F(ConvertRunTest, SkippedFilesCountButSetNoProgress)
{
    const std::string a = Pdf("a.pdf");
    // Plain text under a .pdf name; WriteWholeFile returns the path it wrote.
    const std::string bad = WriteWholeFile(m_dir.File("bad.pdf"), "this is plain text");
    const std::string c = Pdf("c.pdf");
    const SRunSummary summary = Run({a, bad, c});

    // With several files, the run ends by exploring their folder instead of opening one output.
    const std::vector<std::string> expected = {
        "buttons:off",
        "converting:1",
        "status:Converting.....",
        "status:File 1 of 3, 33%",
        "message:Not a valid pdf file!",
        "status:File 3 of 3, 100%",
        "buttons:on",
        "converting:0",
        "status:Convert Finished",
        "explore:" + m_dir.Path(),
    };
    EXPECT_EQ(m_host.Events(), expected);
    EXPECT_EQ(m_host.MessageFiles(), std::vector<std::string>{bad});
    // Reports are keyed by each file's place in the list, counted from 0.
    EXPECT_EQ(m_host.Reports(), (std::vector<std::string>{"0 Converted, 1 page", "1 Skipped: not a valid PDF",
                                                          "2 Converted, 1 page"}));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("a.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("bad.txt")));
    EXPECT_EQ(summary.nConverted, 2);
    EXPECT_EQ(summary.nSkipped, 1);
}

// A run of one file of a longer list (a shard) opens the output planned over that list.
TEST_F(ConvertRunTest, OneFileOpensTheOutputItWasGiven)
{
    const std::string b = Pdf("b.pdf");
    // The fourth argument names the output planned for this file. The run writes and opens "b
    // (2).txt" instead of b.txt.
    const std::string numbered = m_dir.File("b (2).txt");
    CConvertRun run(m_host, m_converter);
    run.OnStartConvert({b}, m_options, {}, {numbered});

    EXPECT_EQ(m_host.EventsStartingWith("open:"), (std::vector<std::string>{"open:" + numbered}));
    EXPECT_NE(ReadWholeFile(numbered).find("Page 1 line one"), std::string::npos);
}

TEST_F(ConvertRunTest, OneFileIsOpenedAndAnExistingOutputReplaced)
{
    const std::string b = Pdf("b.pdf");
    // The stale text in b.txt must be replaced, neither appended to nor kept.
    WriteWholeFile(m_dir.File("b.txt"), "old content that must go");
    Run({b});

    // A single file gives one progress step, 1 of 1 at 100%, and its output is opened directly.
    EXPECT_EQ(m_host.EventsStartingWith("status:File"),
              (std::vector<std::string>{"status:File 1 of 1, 100%"}));
    EXPECT_EQ(m_host.EventsStartingWith("open:"), (std::vector<std::string>{"open:" + m_dir.File("b.txt")}));
    const std::string text = ReadWholeFile(m_dir.File("b.txt"));
    EXPECT_NE(text.find("Page 1 line one"), std::string::npos);
    EXPECT_EQ(text.find("old content"), std::string::npos);
}

TEST_F(ConvertRunTest, OutputFolderRules)
{
    struct SCase {
        const char* name;
        bool bOutputDirExists;
        int nFiles;
        const char* expectedShell; // relative to the temporary folder
    };
    // An existing output folder takes every output, while a missing one is passed over and each
    // output goes beside its PDF. One file is opened and several are explored; with no usable
    // folder, the first file's folder is explored.
    const SCase cases[] = {
        {"one file into an existing folder", true, 1, "open:out/f1.txt"},
        {"two files into an existing folder", true, 2, "explore:out"},
        {"a folder that does not exist: beside the PDF", false, 1, "open:in1/f1.txt"},
        {"two folders, none set: the first file's folder", false, 2, "explore:in1/"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and host, so shell events and outputs never carry over
        // between cases; only the converter is shared.
        CTempDir dir;
        CRecordingHost host;
        std::vector<std::string> files;
        for (int i = 1; i <= c.nFiles; ++i) {
            // File i lives in its own folder in<i>, so a case with two files has two source
            // folders.
            std::filesystem::create_directory(dir.File("in" + std::to_string(i)));
            files.push_back(WritePdf(dir.File("in" + std::to_string(i) + "/f" + std::to_string(i) + ".pdf"),
                                     SimpleDoc(1)));
        }
        if (c.bOutputDirExists) {
            std::filesystem::create_directory(dir.File("out"));
        }
        ConversionOptions options;
        // The folder is set even when it is never created, so the missing-folder cases test the
        // fallback rather than an unset option.
        options.m_strOutputDir = dir.File("out");
        CConvertRun run(host, m_converter);
        run.OnStartConvert(files, options);

        // Exactly one shell event, either open or explore, per run.
        EXPECT_EQ(host.EventsStartingWith("open:").size() + host.EventsStartingWith("explore:").size(), 1u);
        const std::string shell = c.expectedShell;
        const std::size_t colon = shell.find(':');
        // The temporary folder's path is spliced in after the prefix. For example,
        // "open:out/f1.txt" becomes "open:" + dir.Path() + "out/f1.txt".
        const std::string expected = shell.substr(0, colon + 1) + dir.Path() + shell.substr(colon + 1);
        EXPECT_EQ(host.EventsStartingWith(shell.substr(0, colon + 1)).at(0), expected);
        for (int i = 1; i <= c.nFiles; ++i) {
            const std::string name = "f" + std::to_string(i) + ".txt";
            EXPECT_TRUE(std::filesystem::exists(c.bOutputDirExists
                                                    ? dir.File("out/" + name)
                                                    : dir.File("in" + std::to_string(i) + "/" + name)));
        }
    }
}

// A start page of 5 lies past a 3-page document. The run shows the message and unlocks, with no
// progress, no Finished status and no shell event, and next.pdf is never converted.
TEST_F(ConvertRunTest, EmptyPageRangeEndsTheRun)
{
    const std::string three = Pdf("three.pdf", 3);
    const std::string next = Pdf("next.pdf");
    // A page range of 1 selects pages; the cases elsewhere use 0 for all pages.
    m_options.m_nPageRange = 1;
    m_options.m_nStartPage = 5;
    const SRunSummary summary = Run({three, next});

    const std::vector<std::string> expected = {
        "buttons:off",
        "converting:1",
        "status:Converting.....",
        "message:The '" + three +
            "' file only contain 3 pages, please correct the page range in the setting dialog and try again.",
        "buttons:on",
        "converting:0",
    };
    EXPECT_EQ(m_host.Events(), expected);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("next.txt")));
    EXPECT_TRUE(summary.bEndedEarly);
    // The file that ended the run is reported as skipped, and every later file as not converted.
    EXPECT_EQ(m_host.Reports(), (std::vector<std::string>{"0 Skipped: no page in the page range",
                                                          "1 Not converted (run stopped)"}));
}

// With all pages, a document with no pages is skipped with its own message and the run goes on.
// With a selected range, it gets the page-range message and ends the run. Either way, it counts as
// one skip and writes no empty.txt.
TEST_F(ConvertRunTest, ZeroPageDocument)
{
    const std::string empty = WritePdf(m_dir.File("empty.pdf"), SPdfSpec());
    const std::string next = Pdf("next.pdf");
    struct SCase {
        const char* name;
        int nPageRange;
        std::string expectedMessage;
        bool bNextConverted;
    };
    const SCase cases[] = {
        {"All Pages: skipped, the run goes on", 0, "The '" + empty + "' file has no pages and was skipped.",
         true},
        {"Selected Pages: the page range ends the run", 1,
         "The '" + empty +
             "' file only contain 0 pages, please correct the page range in the setting dialog and try "
             "again.",
         false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's output, so next.txt exists only if this case made it; remove
        // does nothing when the file is absent.
        std::filesystem::remove(m_dir.File("next.txt"));
        CRecordingHost host;
        ConversionOptions options;
        options.m_nPageRange = c.nPageRange;
        CConvertRun run(host, m_converter);
        const SRunSummary summary = run.OnStartConvert({empty, next}, options);

        EXPECT_EQ(host.EventsStartingWith("message:"),
                  std::vector<std::string>{"message:" + c.expectedMessage});
        EXPECT_EQ(std::filesystem::exists(m_dir.File("next.txt")), c.bNextConverted);
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("empty.txt")));
        EXPECT_EQ(summary.nSkipped, 1);
        EXPECT_EQ(summary.bEndedEarly, !c.bNextConverted);
    }
}

// A start page of 0 with an end page of 2 yields pages 1 and 2 only, and page 3 is absent from
// ten.txt.
TEST_F(ConvertRunTest, SelectedRangeFromPageZero)
{
    m_options.m_nPageRange = 1;
    m_options.m_nStartPage = 0;
    m_options.m_nEndPage = 2;
    Run({Pdf("ten.pdf", 10)});
    const std::string text = ReadWholeFile(m_dir.File("ten.txt"));
    EXPECT_NE(text.find("Page 1 line one"), std::string::npos);
    EXPECT_NE(text.find("Page 2 line one"), std::string::npos);
    EXPECT_EQ(text.find("Page 3 line one"), std::string::npos);
}

// Two ways to open nothing: Open Results set to No (value 1), or a run whose only file was
// skipped. Both still end with Convert Finished.
TEST_F(ConvertRunTest, ResultOpeningRules)
{
    struct SCase {
        const char* name;
        int nOpenResult;
        bool bOnlyFileSkipped;
    };
    const SCase cases[] = {{"Open Results: No", 1, false}, {"the only file was skipped", 0, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingHost host;
        ConversionOptions options;
        options.m_nOpenResult = c.nOpenResult;
        const std::string file =
            c.bOnlyFileSkipped ? WriteWholeFile(m_dir.File("junk.pdf"), "%PDF-1.4 junk") : Pdf("fine.pdf");
        CConvertRun run(host, m_converter);
        run.OnStartConvert({file}, options);
        EXPECT_TRUE(host.EventsStartingWith("open:").empty());
        EXPECT_TRUE(host.EventsStartingWith("explore:").empty());
        EXPECT_EQ(host.Events().back(), "status:Convert Finished");
    }
}

// An empty list still locks and unlocks the panel, but it shows no progress and no Finished
// status, and it opens nothing.
TEST_F(ConvertRunTest, NoTickedFileUnlocksAtOnce)
{
    Run({});
    EXPECT_EQ(m_host.Events(),
              (std::vector<std::string>{"buttons:off", "converting:1", "status:Converting.....", "buttons:on",
                                        "converting:0"}));
}

TEST_F(ConvertRunTest, PasswordsAndCopyPermission)
{
    const std::string plain = Pdf("plain.pdf");
    const std::string locked = m_dir.File("locked.pdf");
    const std::string noCopy = m_dir.File("nocopy.pdf");
    // locked.pdf needs a user password, and nocopy.pdf opens without one.
    ASSERT_TRUE(EncryptPdf(plain, locked, "user-pw", "owner-pw", true));
    ASSERT_TRUE(EncryptPdf(plain, noCopy, "", "owner-pw", false, true, true, true, EEncryption::Rc4_128));
    struct SCase {
        const char* name;
        std::string file, owner, user, expectedMessage, expectedResult;
    };
    // A missing or wrong user password is reported as not valid. Forbidden copying is refused
    // unless the right owner password is given, and a wrong owner password changes nothing.
    const SCase cases[] = {
        {"user password missing", locked, "", "", "Not a valid pdf file!", "Skipped: needs a password"},
        {"user password given", locked, "", "user-pw", "", "Converted, 1 page"},
        {"wrong user password", locked, "", "nope", "Not a valid pdf file!", "Skipped: needs a password"},
        {"copying forbidden", noCopy, "", "", "Copying of text from this document is not allowed.",
         "Skipped: copying not allowed"},
        {"copying forbidden, wrong owner password", noCopy, "nope", "",
         "Copying of text from this document is not allowed.", "Skipped: copying not allowed"},
        {"copying forbidden, owner password given", noCopy, "owner-pw", "", "", "Converted, 1 page"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingHost host;
        ConversionOptions options;
        options.m_strOwnerPassword = c.owner;
        options.m_strUserPassword = c.user;
        // Outputs from the previous case are removed, so a leftover one cannot satisfy the check.
        std::filesystem::remove(m_dir.File("locked.txt"));
        std::filesystem::remove(m_dir.File("nocopy.txt"));
        CConvertRun run(host, m_converter);
        const SRunSummary summary = run.OnStartConvert({c.file}, options);
        // One file per run, so there is one report, at index 0.
        EXPECT_EQ(host.Reports(), std::vector<std::string>{"0 " + c.expectedResult});
        if (c.expectedMessage.empty()) {
            EXPECT_TRUE(host.EventsStartingWith("message:").empty());
            EXPECT_EQ(summary.nConverted, 1);
            // Drops the four-character ".pdf", so locked.pdf gives locked.txt.
            const std::string output = c.file.substr(0, c.file.size() - 4) + ".txt";
            EXPECT_NE(ReadWholeFile(output).find("Page 1 line one"), std::string::npos);
        } else {
            EXPECT_EQ(host.EventsStartingWith("message:"),
                      (std::vector<std::string>{"message:" + c.expectedMessage}));
            EXPECT_EQ(summary.nSkipped, 1);
        }
    }
}

// With problems reported in the file list (value 1), invalid and locked files raise no message
// box. The page-range message still appears, because it ends the run.
TEST_F(ConvertRunTest, ProblemsInTheFileListShowNoMessageButThePageRangeEnd)
{
    const std::string good = Pdf("good.pdf");
    const std::string bad = WriteWholeFile(m_dir.File("bad.pdf"), "this is plain text");
    const std::string locked = m_dir.File("locked.pdf");
    ASSERT_TRUE(EncryptPdf(good, locked, "user-pw", "owner-pw", true));
    const std::string pageRangeMessage =
        "The '" + good +
        "' file only contain 1 pages, please correct the page range in the setting dialog and "
        "try again.";
    struct SCase {
        const char* name;
        int nReportProblems, nPageRange;
        std::vector<std::string> expectedMessages, expectedReports;
    };
    const SCase cases[] = {
        {"in a message box",
         0,
         0,
         {"message:Not a valid pdf file!", "message:Not a valid pdf file!"},
         {"0 Skipped: not a valid PDF", "1 Skipped: needs a password", "2 Converted, 1 page"}},
        {"in the file list",
         1,
         0,
         {},
         {"0 Skipped: not a valid PDF", "1 Skipped: needs a password", "2 Converted, 1 page"}},
        {"in the file list, the page range ends the run",
         1,
         1,
         {"message:" + pageRangeMessage},
         {"0 Skipped: not a valid PDF", "1 Skipped: needs a password",
          "2 Skipped: no page in the page range"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingHost host;
        ConversionOptions options;
        options.m_nReportProblems = c.nReportProblems;
        options.m_nPageRange = c.nPageRange;
        // Pages 5 to 9 matter only with a selected range. good.pdf has 1 page, so that range is
        // empty and the third file becomes a third skip.
        options.m_nStartPage = 5;
        options.m_nEndPage = 9;
        CConvertRun run(host, m_converter);
        const SRunSummary summary = run.OnStartConvert({bad, locked, good}, options);
        EXPECT_EQ(host.EventsStartingWith("message:"), c.expectedMessages);
        EXPECT_EQ(host.Reports(), c.expectedReports);
        // Two skips with all pages, three with the range.
        EXPECT_EQ(summary.nSkipped, c.nPageRange == 0 ? 2 : 3);
    }
}

// Two files that would write one output: the later one is numbered, and the same list gets the same names.
TEST_F(ConvertRunTest, CollidingOutputsAreNumberedAndNoneIsLost)
{
    // Every file except "report (2).pdf" wants out/report.txt; that one keeps its own name. The
    // others take report.txt, then (3) and (4), stepping over the number already taken. A second
    // run over the same list must pick the same names and overwrite them.
    std::filesystem::create_directories(m_dir.File("one"));
    std::filesystem::create_directories(m_dir.File("two"));
    std::filesystem::create_directories(m_dir.File("out"));
    // SimpleDoc(k) gives k pages, so an output's last page number tells which document it came
    // from. report.PDF differs from one/report.pdf only in the case of its extension.
    const std::vector<std::string> files = {
        WritePdf(m_dir.File("one/report.pdf"), SimpleDoc(1)),
        WritePdf(m_dir.File("two/report.pdf"), SimpleDoc(2)),
        WritePdf(m_dir.File("one/report.PDF"), SimpleDoc(3)),
        WritePdf(m_dir.File("two/report (2).pdf"), SimpleDoc(4)),
    };
    m_options.m_strOutputDir = m_dir.File("out");
    const std::vector<std::string> expectedReports = {"0 Converted, 1 page", "1 Converted, 2 pages",
                                                      "2 Converted, 3 pages", "3 Converted, 4 pages"};
    for (int nRun = 1; nRun <= 2; ++nRun) {
        SCOPED_TRACE(nRun);
        CRecordingHost host;
        CConvertRun run(host, m_converter);
        const SRunSummary summary = run.OnStartConvert(files, m_options);
        EXPECT_EQ(summary.nConverted, 4);
        EXPECT_EQ(host.Reports(), expectedReports);
        // Each output holds its own document: its last page and no later one.
        const std::pair<const char*, int> outputs[] = {{"out/report.txt", 1},
                                                       {"out/report (3).txt", 2},
                                                       {"out/report (4).txt", 3},
                                                       {"out/report (2).txt", 4}};
        for (const auto& [name, nPages] : outputs) {
            SCOPED_TRACE(name);
            const std::string text = ReadWholeFile(m_dir.File(name));
            EXPECT_NE(text.find("Page " + std::to_string(nPages) + " line one"), std::string::npos);
            EXPECT_EQ(text.find("Page " + std::to_string(nPages + 1) + " line one"), std::string::npos);
        }
        // Exactly four entries remain in out after each run, so the second run made no extra
        // numbered copies.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.File("out")),
                                std::filesystem::directory_iterator()),
                  4);
    }
}

TEST_F(ConvertRunTest, SkipUpToDateKeepsOutputsMadeFromTheirPdfAsItIs)
{
    // The up-to-date check depends on user extended attributes, so the test is skipped where the
    // temporary folder keeps none.
    if (!KeepsUserAttributes(m_dir.File("probe"))) {
        GTEST_SKIP() << "the temporary folder keeps no user extended attributes";
    }
    using namespace std::chrono_literals;
    namespace fs = std::filesystem;
    struct SCase {
        const char* name;
        std::function<void(const std::string& pdf, const std::string& output)> change;
        int nSkipUpToDate;
        std::string expectedResult;
        bool bKept;
    };
    // Builds a change that moves the PDF's modification time by shift, in either direction.
    const auto shiftPdf = [](fs::file_time_type::duration shift) {
        return [shift](const std::string& pdf, const std::string&) {
            fs::last_write_time(pdf, fs::last_write_time(pdf) + shift);
        };
    };
    // An untouched pair stays up to date, and so does an output that is merely older than its PDF.
    // A new conversion is forced by a PDF whose time moved either way, an empty output, an output
    // recreated from scratch, or the option set to No (1).
    const SCase cases[] = {
        {"untouched", [](const std::string&, const std::string&) {}, 0, "0 Up to date", true},
        {"output older than its PDF",
         [](const std::string& pdf, const std::string& output) {
             fs::last_write_time(output, fs::last_write_time(pdf) - 10s);
         },
         0, "0 Up to date", true},
        {"touched PDF", shiftPdf(10s), 0, "0 Converted, 1 page", false},
        {"PDF put back older", shiftPdf(-10s), 0, "0 Converted, 1 page", false},
        {"empty output", [](const std::string&, const std::string& output) { WriteWholeFile(output, ""); }, 0,
         "0 Converted, 1 page", false},
        {"output made anew, without its record",
         [](const std::string&, const std::string& output) {
             fs::remove(output);
             WriteWholeFile(output, "kept output");
         },
         0, "0 Converted, 1 page", false},
        {"option No", [](const std::string&, const std::string&) {}, 1, "0 Converted, 1 page", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh: the PDF is rewritten and converted, which leaves doc.txt made
        // from it.
        const std::string pdf = Pdf("doc.pdf");
        const std::string output = m_dir.File("doc.txt");
        Run({pdf});
        // Replaced in place, the text keeps the record of the conversion.
        WriteWholeFile(output, "kept output");
        c.change(pdf, output);
        CRecordingHost host;
        ConversionOptions options;
        options.m_nSkipUpToDate = c.nSkipUpToDate;
        CConvertRun run(host, m_converter);
        const SRunSummary summary = run.OnStartConvert({pdf}, options);
        EXPECT_EQ(host.Reports(), std::vector<std::string>{c.expectedResult});
        // A kept output still holds the placeholder text, while a reconverted one has been
        // replaced.
        EXPECT_EQ(ReadWholeFile(output) == "kept output", c.bKept);
        // Up to date is its own count, neither converted nor skipped, and it still shows a
        // progress step.
        EXPECT_EQ(summary.nUpToDate, c.bKept ? 1 : 0);
        EXPECT_EQ(summary.nConverted, c.bKept ? 0 : 1);
        EXPECT_EQ(summary.nSkipped, 0);
        EXPECT_EQ(host.EventsStartingWith("status:File"),
                  std::vector<std::string>{"status:File 1 of 1, 100%"});
    }
}

// The window names each file by its own name: a.pdf and a.PDF, alike in size and time, that change
// places in its list never take each other's output for theirs.
TEST_F(ConvertRunTest, SkipUpToDateTakesNoOtherFilesOutputForItsOwn)
{
    if (!KeepsUserAttributes(m_dir.File("probe"))) {
        GTEST_SKIP() << "the temporary folder keeps no user extended attributes";
    }
    // The Alpha and Gamma texts have equal length, so the two PDFs differ only in their content.
    SPdfSpec alpha = SimpleDoc(1);
    alpha.pages[0].lines = {"Alpha"};
    SPdfSpec gamma = SimpleDoc(1);
    gamma.pages[0].lines = {"Gamma"};
    const std::string lower = WritePdf(m_dir.File("a.pdf"), alpha);
    const std::string upper = WritePdf(m_dir.File("a.PDF"), gamma);
    // Both files get the same modification time, so times alone cannot tell them apart.
    const auto time = std::filesystem::last_write_time(lower);
    std::filesystem::last_write_time(upper, time);
    m_options.m_nSkipUpToDate = 0;
    // First run: a.pdf writes a.txt, and a.PDF writes a (2).txt.
    EXPECT_EQ(Run({lower, upper}).nConverted, 2);

    // Swapped, each file is given the other's output name. Neither output was made from the file
    // now assigned to it, so both are converted again, and a.txt now holds Gamma.
    const SRunSummary swapped = Run({upper, lower});
    EXPECT_EQ(swapped.nConverted, 2);
    EXPECT_NE(ReadWholeFile(m_dir.File("a.txt")).find("Gamma"), std::string::npos);
    EXPECT_NE(ReadWholeFile(m_dir.File("a (2).txt")).find("Alpha"), std::string::npos);
    // A third run in the same order finds each output made from its own PDF.
    EXPECT_EQ(Run({upper, lower}).nUpToDate, 2);
}

} // namespace
} // namespace quillon::test
