// Poppler's own error texts go with the file they are about, back to the program, instead of
// onto standard error.
#include "engine/pdf/FactsReader.h"
#include "engine/pdf/PdfConverter.h"
#include "engine/protocol/HelperConverter.h"
#include "engine/protocol/HelperFacts.h"
#include "support/PdfWriter.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon::test {
namespace {

using testing::Contains;

// A PDF cut off before its cross-reference table and trailer: Poppler cannot open it.
std::string WriteTruncatedPdf(const std::string& path)
{
    // Cutting just after the newline that precedes "xref" keeps every object but drops the
    // cross-reference table, the trailer and startxref; the + 1 keeps that newline, so the last
    // object still ends its line.
    const std::string bytes = BuildPdf(SimpleDoc(1));
    return WriteWholeFile(path, bytes.substr(0, bytes.find("\nxref\n") + 1));
}

// A page whose content stream holds operators nobody knows.
std::string WriteUnknownOperators(const std::string& path, int nCount)
{
    // A single page is enough: each appended "bogus" line is one unknown operator, so nCount lines
    // should raise nCount diagnostics, which the tests below count exactly.
    SPdfSpec doc = SimpleDoc(1);
    for (int i = 0; i < nCount; ++i) {
        doc.pages[0].rawContent += "bogus\n";
    }
    return WritePdf(path, doc);
}

// Each test gets its own temporary directory in m_dir, so files written by one test never meet
// another's.
class EngineDiagnosticsTest : public testing::Test {
protected:
    SFileOutcome ConvertInProcess(const std::string& pdf)
    {
        // The conversion runs in this process rather than in a helper, with a progress object that
        // does nothing; every call names the same out.txt in m_dir, whichever PDF it converts.
        IConvertProgress progress;
        return ConvertPdfFile(SConvertJob::InPlace(pdf, m_dir.File("out.txt")), ConversionOptions(),
                              progress);
    }

    CTempDir m_dir;
};

TEST_F(EngineDiagnosticsTest, EachFileCarriesTheTextsPopplerRaisedForIt)
{
    const std::string truncated = WriteTruncatedPdf(m_dir.File("truncated.pdf"));
    const std::string unknown = WriteUnknownOperators(m_dir.File("unknown.pdf"), 2);
    const std::string good = WritePdf(m_dir.File("good.pdf"), SimpleDoc(1));

    // The truncated file must fail as NotValidPdf, and both the converter and the facts reader
    // must hand back the same Poppler text about the missing trailer.
    const SFileOutcome notOpened = ConvertInProcess(truncated);
    EXPECT_EQ(notOpened.eResult, EFileResult::NotValidPdf);
    EXPECT_THAT(notOpened.arrDiagnostics, Contains("Syntax Error: Couldn't find trailer dictionary"));
    EXPECT_THAT(ReadDocumentFacts(truncated).arrDiagnostics,
                Contains("Syntax Error: Couldn't find trailer dictionary"));

    // EXPECT_EQ on the whole vector, not Contains: exactly two texts, one per bogus operator and
    // in order, with nothing else mixed in.
    const SFileOutcome converted = ConvertInProcess(unknown);
    EXPECT_EQ(converted.eResult, EFileResult::Converted);
    EXPECT_EQ(converted.arrDiagnostics, (std::vector<std::string>{"Syntax Error: Unknown operator 'bogus'",
                                                                  "Syntax Error: Unknown operator 'bogus'"}));

    // Nothing of an earlier file stays behind for the next.
    EXPECT_TRUE(ConvertInProcess(good).arrDiagnostics.empty());
    // The facts reader must start clean too, after reading the truncated file above.
    EXPECT_TRUE(ReadDocumentFacts(good).arrDiagnostics.empty());
}

TEST_F(EngineDiagnosticsTest, TheHelperSendsThemBackWithTheOutcomeAndTheFacts)
{
    const std::string truncated = WriteTruncatedPdf(m_dir.File("truncated.pdf"));
    const std::string unknown = WriteUnknownOperators(m_dir.File("unknown.pdf"), 3);
    CHelperConverter converter(QUILLON_ENGINE_PATH, SEngineLimits());
    CHelperFacts facts(QUILLON_ENGINE_PATH, SEngineLimits());

    for (const std::string& pdf : {truncated, unknown}) {
        SCOPED_TRACE(pdf);
        const SFileOutcome inHelper =
            converter.ConvertFile(SConvertJob::InPlace(pdf, m_dir.File("out.txt")), ConversionOptions(), {});
        const SFileOutcome inProcess = ConvertInProcess(pdf);
        EXPECT_FALSE(inHelper.arrDiagnostics.empty());
        EXPECT_EQ(inHelper.arrDiagnostics, inProcess.arrDiagnostics);
    }
    EXPECT_EQ(facts.Read(truncated).arrDiagnostics, ReadDocumentFacts(truncated).arrDiagnostics);
}

TEST_F(EngineDiagnosticsTest, AFloodOfTextsIsCutShortWithItsCount)
{
    const std::string flood = WriteUnknownOperators(m_dir.File("flood.pdf"), 50000);
    const std::vector<std::string> arrTexts = ConvertInProcess(flood).arrDiagnostics;
    ASSERT_EQ(arrTexts.size(), 1001u);
    EXPECT_THAT(arrTexts[999], testing::MatchesRegex("Syntax Error \\([0-9]+\\): Unknown operator 'bogus'"));
    EXPECT_EQ(arrTexts[1000], "49000 more messages of the PDF engine left out");
}

} // namespace
} // namespace quillon::test
