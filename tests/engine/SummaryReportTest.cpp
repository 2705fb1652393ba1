// The document summary's segments for real documents read by the engine.
#include "engine/run/SummaryReport.h"
#include "engine/pdf/FactsReader.h"

#include "support/Corpus.h"
#include "support/NumericLocale.h"
#include "support/PdfEncrypt.h"
#include "support/PdfWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::CTempDir;
using test::SPdfSpec;

// The colour the path segment carries in the expected head.
constexpr std::uint32_t kDarkBlue = 0x0000C0;

// Joins only the segment texts, dropping the bold, underline and colour, so tests can compare
// plain text.
std::string Body(const SDocumentFacts& facts)
{
    std::string text;
    for (const SSummarySegment& segment : SummaryBody(facts)) {
        text += segment.strText;
    }
    return text;
}

TEST(SummaryReportTest, HeadShowsPathSizeAndTimeInTheirFormats)
{
    // tm_year counts from 1900 and tm_mon from 0, so 4 is May; the line shows the time, then
    // month/day/year.
    std::tm time{};
    time.tm_year = 2008 - 1900;
    time.tm_mon = 4;
    time.tm_mday = 21;
    time.tm_hour = 14;
    time.tm_min = 3;
    time.tm_sec = 7;
    // The path is the only coloured segment; the two headings are bold and underlined, and the
    // detail lines are tab-indented and plain.
    const std::vector<SSummarySegment> arrExpected = {
        {"/docs/a.pdf\n", true, false, kDarkBlue},
        {"Summary:\n", true, true, 0},
        {"\tFile Size: 1 KB (1,536 Bytes)\n", false, false, 0},
        {"\tCreation Time: 14:03:07 05/21/2008\n", false, false, 0},
        {"PDF Description:\n", true, true, 0},
    };
    EXPECT_EQ(SummaryHead({"/docs/a.pdf", 1536, time}), arrExpected);

    // KB is bytes / 1024 rounded down, with commas every three digits: 500 gives 0, 1536 gives 1,
    // and 5,000,000 gives 4,882.8, shown as 4,882.
    const struct {
        std::uint64_t nSize;
        const char* szLine;
    } arrSizes[] = {
        {500, "\tFile Size: 0 KB (500 Bytes)\n"},
        {1536, "\tFile Size: 1 KB (1,536 Bytes)\n"},
        {5000000, "\tFile Size: 4,882 KB (5,000,000 Bytes)\n"},
    };
    for (const auto& row : arrSizes) {
        EXPECT_EQ(SummaryHead({"/x.pdf", row.nSize, time})[2].strText, row.szLine);
    }
}

TEST(SummaryReportTest, VersionLabels)
{
    // Only 1.0 to 1.5 have a label, 1.x giving Acrobat (x + 1).x; every other version, 0.0
    // included, is Unknown. Each text ends in a space.
    const struct {
        SPdfVersion version;
        const char* szText;
    } arrCases[] = {
        {{0, 0}, "0.0 (Unknown Acrobat Version) "},
        {{1, 0}, "1.0 (Acrobat 1.x) "},
        {{1, 1}, "1.1 (Acrobat 2.x) "},
        {{1, 2}, "1.2 (Acrobat 3.x) "},
        {{1, 3}, "1.3 (Acrobat 4.x) "},
        {{1, 4}, "1.4 (Acrobat 5.x) "},
        {{1, 5}, "1.5 (Acrobat 6.x) "},
        {{1, 6}, "1.6 (Unknown Acrobat Version) "},
        {{1, 7}, "1.7 (Unknown Acrobat Version) "},
        {{2, 0}, "2.0 (Unknown Acrobat Version) "},
        {{2, 4}, "2.4 (Unknown Acrobat Version) "},
    };
    for (const auto& row : arrCases) {
        EXPECT_EQ(VersionText(row.version), row.szText);
    }
}

TEST(SummaryReportTest, DocumentsReadByTheEngine)
{
    CTempDir dir;
    SPdfSpec letter = test::SimpleDoc(3);
    letter.version = "1.4";
    SPdfSpec a4 = test::SimpleDoc(12);
    a4.version = "1.7";
    // Points become pixels at 96/72, rounded to nearest: 595.276 × 4/3 = 793.7 gives 794, and
    // 841.89 × 4/3 = 1122.5 gives 1123.
    for (test::SPdfPage& page : a4.pages) {
        page.width = 595.276;
        page.height = 841.89;
    }
    const std::string letterPath = test::WritePdf(dir.File("letter.pdf"), letter);
    const std::string a4Path = test::WritePdf(dir.File("a4.pdf"), a4);
    const std::string lockedPath = dir.File("locked.pdf");
    // The body of this copy must report content copying Not Allowed.
    ASSERT_TRUE(test::EncryptPdf(letterPath, lockedPath, "", "owner", false));

    // The body ends with no line end after its last permission line.
    EXPECT_EQ(Body(ReadDocumentFacts(letterPath)),
              "\tPDF Version: 1.4 (Acrobat 5.x) \n\tPage Size: 816 x 1056 Pixel\n\tNumber of Pages: 3\n"
              "PDF Security:\n\tPrinting: Allowed\n\tDocument Assembly: Allowed\n"
              "\tContent Copying or Extraction: Allowed\n\tCommenting: Allowed");
    EXPECT_EQ(Body(ReadDocumentFacts(a4Path)),
              "\tPDF Version: 1.7 (Unknown Acrobat Version) \n\tPage Size: 794 x 1123 Pixel\n"
              "\tNumber of Pages: 12\nPDF Security:\n\tPrinting: Allowed\n\tDocument Assembly: Allowed\n"
              "\tContent Copying or Extraction: Allowed\n\tCommenting: Allowed");
    const std::string locked = Body(ReadDocumentFacts(lockedPath));
    EXPECT_NE(locked.find("\tContent Copying or Extraction: Not Allowed\n"), std::string::npos) << locked;

    const std::vector<SSummarySegment> arrBody = SummaryBody(ReadDocumentFacts(a4Path));
    // Three segments: the lines up to the page count, the "PDF Security:" heading, and the
    // permission lines.
    ASSERT_EQ(arrBody.size(), 3u);
    EXPECT_FALSE(arrBody[0].bBold || arrBody[0].bUnderline || arrBody[2].bBold || arrBody[2].bUnderline);
    EXPECT_TRUE(arrBody[1].bBold && arrBody[1].bUnderline);
    // 'd' is the last letter of "Allowed".
    EXPECT_EQ(arrBody[2].strText.back(), 'd') << "the last line has no line end";

    // A document without pages: nothing to measure.
    const std::string emptyPath = test::WritePdf(dir.File("empty.pdf"), SPdfSpec{});
    const std::string empty = Body(ReadDocumentFacts(emptyPath));
    EXPECT_NE(empty.find("\tPage Size: 0 x 0 Pixel\n\tNumber of Pages: 0\n"), std::string::npos) << empty;
}

TEST(SummaryReportTest, VersionIsTheHeadersWhateverTheCatalogSays)
{
    const struct {
        const char* szHeader;
        const char* szCatalog; // empty: the catalog names no version
        const char* szLine;
    } arrCases[] = {
        {"1.4", "", "\tPDF Version: 1.4 (Acrobat 5.x) \n"},
        {"1.4", "1.7", "\tPDF Version: 1.4 (Acrobat 5.x) \n"},
        {"1.3", "1.5", "\tPDF Version: 1.3 (Acrobat 4.x) \n"},
        {"1.7", "1.4", "\tPDF Version: 1.7 (Unknown Acrobat Version) \n"},
        {"2.0", "", "\tPDF Version: 2.0 (Unknown Acrobat Version) \n"},
    };
    CTempDir dir;
    // Each row writes over doc.pdf and reads it right away, so no row sees another row's file.
    for (const auto& row : arrCases) {
        SPdfSpec doc = test::SimpleDoc(1);
        doc.version = row.szHeader;
        doc.catalogVersion = row.szCatalog;
        const std::string path = test::WritePdf(dir.File("doc.pdf"), doc);
        // A prefix test: the version line must come first in the body.
        EXPECT_EQ(Body(ReadDocumentFacts(path)).rfind(row.szLine, 0), 0u)
            << row.szHeader << " / " << row.szCatalog << ": " << Body(ReadDocumentFacts(path));
    }
}

TEST(SummaryReportTest, HeaderVersionsOfRealDocuments)
{
    QUILLON_REQUIRE_CORPUS();
    const struct {
        const char* szFile;
        SPdfVersion expected;
    } arrCases[] = {
        {"broken/qpdf-leading-junk.pdf", {1, 4}},       // the header after a line of junk
        {"misc/pdfium-version_in_catalog.pdf", {1, 7}}, // the catalog names 1.5
        {"misc/pdfjs-bug1606566.pdf", {0, 0}},          // no header
        {"misc/qpdf-extensions-adbe-force-1.8.5.pdf", {1, 8}},
    };
    for (const auto& row : arrCases) {
        const SDocumentFacts facts = ReadDocumentFacts(test::CorpusDir() + row.szFile);
        ASSERT_TRUE(facts.bOk) << row.szFile;
        // Compared through VersionText, so a mismatch prints readable labels.
        EXPECT_EQ(VersionText(facts.version), VersionText(row.expected)) << row.szFile;
    }
}

// A Qt program takes the desktop's locale for the C library too.
TEST(SummaryReportTest, VersionIgnoresTheLocalesDecimalComma)
{
    CTempDir dir;
    const std::string path = test::WritePdf(dir.File("doc.pdf"), test::SimpleDoc(1));
    // The facts are read before the locale changes; only the body is built under the decimal
    // comma.
    const SDocumentFacts facts = ReadDocumentFacts(path);
    const test::CDecimalCommaNumbers german;
    // The test fails, rather than passes, when no decimal-comma locale can be set.
    ASSERT_TRUE(german.IsActive()) << "no locale with a decimal comma";
    // "1.4" must still use a point under that locale.
    EXPECT_EQ(Body(facts).rfind("\tPDF Version: 1.4 (Acrobat 5.x) \n\tPage Size: 816 x 1056 Pixel\n", 0), 0u)
        << Body(facts);
}

TEST(SummaryReportTest, MissingAndNonPdfFilesStopAfterTheDescriptionHeading)
{
    CTempDir dir;
    // A file with a .pdf name that holds plain text.
    const std::string textPath = test::WriteWholeFile(dir.File("notes.pdf"), "just text, no PDF");
    // A missing file and a non-PDF both fail to read as documents, and their head still ends with
    // the description heading.
    for (const std::string& path : {dir.File("gone.pdf"), textPath}) {
        const SSummaryFile file = ReadSummaryFile(path);
        EXPECT_FALSE(ReadDocumentFacts(file.strLongPath).bOk) << path;
        const std::vector<SSummarySegment> arrHead = SummaryHead(file);
        EXPECT_EQ(arrHead.back().strText, "PDF Description:\n");
    }
    const std::vector<SSummarySegment> arrMissing = SummaryHead(ReadSummaryFile(dir.File("gone.pdf")));
    // For a missing file, the path segment holds only the line end, the size is 0 and the time is
    // blank; an existing non-PDF file still shows its path.
    EXPECT_EQ(arrMissing[0].strText, "\n");
    EXPECT_EQ(arrMissing[2].strText, "\tFile Size: 0 KB (0 Bytes)\n");
    EXPECT_EQ(arrMissing[3].strText, "\tCreation Time: \n");
    EXPECT_EQ(SummaryHead(ReadSummaryFile(textPath))[0].strText, textPath + "\n");
}

} // namespace
} // namespace quillon
