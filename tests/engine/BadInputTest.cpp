// Bad input never crashes a run, never loses a user's file, and the run goes on with the next file.
#include "engine/pdf/PdfConverter.h"
#include "engine/run/ConvertRun.h"
#include "support/Corpus.h"
#include "support/PdfWriter.h"
#include "support/RecordingHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::test {
namespace {

// The message expected for content that is not a PDF: text, nothing at all, a folder, or a bare
// header.
const std::string kNotValid = "Not a valid pdf file!";

struct SBadCase {
    const char* name;
    // Makes the bad input in the folder and returns its path.
    std::function<std::string(const CTempDir&)> make;
    // The message expected; "<output>" stands for the output path.
    std::string expectedMessage;
    // Set for cases that depend on permission bits, which do not restrict root.
    bool bNeedsNonRoot = false;
};

std::string ValidPdf(const CTempDir& dir, const std::string& name)
{
    return WritePdf(dir.File(name), SimpleDoc(2));
}

// Each case spoils either the input or the x.txt beside it, where x.pdf's output would go. In the
// last case the PDF is itself named x.txt, so its output would replace it.
const SBadCase kCases[] = {
    {"a text file named .pdf", [](const CTempDir& d) { return WriteWholeFile(d.File("x.pdf"), "hello\n"); },
     kNotValid},
    {"an empty file", [](const CTempDir& d) { return WriteWholeFile(d.File("x.pdf"), ""); }, kNotValid},
    {"a missing file", [](const CTempDir& d) { return d.File("missing.pdf"); }, "No such file or directory"},
    {"a path through a file",
     [](const CTempDir& d) { return WriteWholeFile(d.File("x.pdf"), "") + "/inner.pdf"; }, "Not a directory"},
    {"a folder named x.pdf",
     [](const CTempDir& d) {
         std::filesystem::create_directory(d.File("x.pdf"));
         return d.File("x.pdf");
     },
     kNotValid},
    {"a header and nothing else",
     [](const CTempDir& d) { return WriteWholeFile(d.File("x.pdf"), "%PDF-1.7\n%%EOF\n"); }, kNotValid},
    {"an unreadable file",
     [](const CTempDir& d) {
         const std::string path = ValidPdf(d, "x.pdf");
         // Mode 0 takes every permission away; the test gives read and write back before comparing
         // the contents.
         chmod(path.c_str(), 0);
         return path;
     },
     "Permission denied", true},
    {"a folder where the output file should be",
     [](const CTempDir& d) {
         std::filesystem::create_directory(d.File("x.txt"));
         return ValidPdf(d, "x.pdf");
     },
     "Can not create the output file:\n<output>"},
    {"a read-only output file",
     [](const CTempDir& d) {
         // An existing read-only output whose content "keep me" must survive the run.
         chmod(WriteWholeFile(d.File("x.txt"), "keep me").c_str(), 0444);
         return ValidPdf(d, "x.pdf");
     },
     "Can not create the output file:\n<output>", true},
    {"a PDF whose output would replace it", [](const CTempDir& d) { return ValidPdf(d, "x.txt"); },
     "Can not create the output file:\n<output>"},
};

TEST(BadInput, EachCaseShowsItsMessageKeepsTheFileAndTheRunGoesOn)
{
    for (const SBadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.bNeedsNonRoot && geteuid() == 0) {
            continue; // permissions do not restrict root
        }
        // A fresh folder for each case, so no case sees another's files.
        const CTempDir dir;
        ConversionOptions options;
        const std::string bad = c.make(dir);
        const std::string good = ValidPdf(dir, "good.pdf");
        const std::string output = dir.File("x.txt");
        // The bad file and the output path are read before the run, joined with '|', and compared
        // with the same read afterwards.
        const std::string before = ReadWholeFile(bad) + "|" + ReadWholeFile(output);

        CRecordingHost host;
        CInProcessConverter converter;
        CConvertRun run(host, converter);
        // The bad file comes first, so the good one shows whether the run goes on after it.
        const SRunSummary summary = run.OnStartConvert({bad, good}, options);

        std::string expected = c.expectedMessage;
        if (const std::size_t at = expected.find("<output>"); at != std::string::npos) {
            // 8 is the length of "<output>".
            expected.replace(at, 8, output);
        }
        // Exactly one message, about the bad file.
        EXPECT_EQ(host.EventsStartingWith("message:"), (std::vector<std::string>{"message:" + expected}));
        // The only file status expected is the good file's: file 2 of 2, at 100%.
        EXPECT_EQ(host.EventsStartingWith("status:File"),
                  (std::vector<std::string>{"status:File 2 of 2, 100%"}));
        EXPECT_EQ(summary.nSkipped, 1);
        // Gives back the rights of the unreadable case, so the comparison can read the file again.
        chmod(bad.c_str(), 0644);
        EXPECT_EQ(ReadWholeFile(bad) + "|" + ReadWholeFile(output), before);
    }
}

TEST(BadInput, UnwritableOutputFolderSkipsEveryFile)
{
    const CTempDir dir;
    ConversionOptions options;
    options.m_strOutputDir = "/proc"; // exists, and not even root may create files in it
    CRecordingHost host;
    CInProcessConverter converter;
    CConvertRun run(host, converter);
    const std::vector<std::string> files = {ValidPdf(dir, "a.pdf"), ValidPdf(dir, "b.pdf")};
    // Both PDF files are valid, so the output folder is the only cause of failure.
    const SRunSummary summary = run.OnStartConvert(files, options);

    // Each output path is the output folder plus the PDF file's name with .txt in place of .pdf.
    EXPECT_EQ(host.EventsStartingWith("message:"),
              (std::vector<std::string>{"message:Can not create the output file:\n/proc/a.txt",
                                        "message:Can not create the output file:\n/proc/b.txt"}));
    EXPECT_EQ(host.MessageFiles(), files) << "each message is about its PDF file, not its output";
    // With no file converted, no per-file status event is expected.
    EXPECT_TRUE(host.EventsStartingWith("status:File").empty());
    EXPECT_EQ(summary.nSkipped, 2);
}

// A job that would write into the PDF file it reads, by its name, by a link or as its part file,
// is refused before a byte is written: emptying the file would pull the document from under the
// engine, which reads it through a memory map.
TEST(BadInput, APdfFileIsNeverWrittenAsItsOwnOutput)
{
    struct SCase {
        const char* name;
        std::function<SConvertJob(const CTempDir&, const std::string&)> job;
    };
    const SCase cases[] = {
        {"the output is the PDF file",
         [](const CTempDir&, const std::string& pdf) { return SConvertJob::InPlace(pdf, pdf); }},
        {"the output is a link to it",
         [](const CTempDir& dir, const std::string& pdf) {
             std::filesystem::create_symlink(pdf, dir.File("a.txt"));
             return SConvertJob::InPlace(pdf, dir.File("a.txt"));
         }},
        {"the part file is the PDF file",
         [](const CTempDir& dir, const std::string& pdf) {
             // The third member is the part file, set to the PDF file itself.
             return SConvertJob{pdf, dir.File("a.txt"), pdf};
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CTempDir dir;
        const std::string pdf = ValidPdf(dir, "a.pdf");
        const std::string before = ReadWholeFile(pdf);
        IConvertProgress progress;
        // All three jobs must be refused with OutputNotWritable.
        EXPECT_EQ(ConvertPdfFile(c.job(dir, pdf), ConversionOptions{}, progress).eResult,
                  EFileResult::OutputNotWritable);
        // The PDF file must keep every byte.
        EXPECT_EQ(ReadWholeFile(pdf), before);
    }
}

TEST(BadInput, DamagedCorpusFilesNeverCrash)
{
    QUILLON_REQUIRE_CORPUS();
    // Fragments, fuzzed bytes, junk before the header, damaged encryption, impossible page counts.
    const char* const files[] = {
        "broken/qpdf-bad1.pdf",           "broken/pdfium-bug_325_a.pdf",
        "broken/qpdf-leading-junk.pdf",   "broken/pdfium-no_page_count.pdf",
        "broken/qpdf-pages-loop.pdf",     "broken/pdfjs-poppler-91414-0-53.pdf",
        "broken/qpdf-damaged-stream.pdf", "broken/pdfium-encrypted_hello_world_r2_bad_okey.pdf",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const CTempDir dir;
        CRecordingHost host;
        CInProcessConverter converter;
        CConvertRun run(host, converter);
        ConversionOptions options;
        // The outputs go into the temporary folder, so last.txt can be looked for there.
        options.m_strOutputDir = dir.Path();
        const SRunSummary summary =
            run.OnStartConvert({CorpusDir() + file, ValidPdf(dir, "last.pdf")}, options);

        // A file that opens with no page ends the run with the page-range message; any other goes on.
        if (summary.bEndedEarly) {
            // at(0) fails the test if the run ended early without any message.
            EXPECT_NE(host.EventsStartingWith("message:").at(0).find("only contain 0 pages"),
                      std::string::npos);
        } else {
            // Both files are counted, as converted or as skipped.
            EXPECT_EQ(summary.nConverted + summary.nSkipped, 2);
            // The valid file after the damaged one still gets its output.
            EXPECT_TRUE(std::filesystem::exists(dir.File("last.txt")));
        }
    }
}

} // namespace
} // namespace quillon::test
