// A document converted in page ranges, the part files joined in order, gives the bytes of
// the document converted at once: what lets a run share one large document among lanes.
#include "engine/pdf/PdfConverter.h"
#include "support/Corpus.h"
#include "support/PdfWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillon::test {
namespace {

// Eight parts is more than the two, four or five pages of the generated documents, so some parts
// cover no page at all.
constexpr int kPartCounts[] = {2, 3, 8};

struct SOptionSet {
    const char* name;
    std::function<void(ConversionOptions&)> change;
};

// Each set changes the defaults in one way, using the comma operator for several fields. Raw
// output is chosen by m_nRawMode = 0, because 0 is Yes. The selected range, pages 2 to 4, makes
// the parts divide a range that starts after page 1.
const SOptionSet kOptionSets[] = {
    {"layout", [](ConversionOptions&) {}},
    {"layout_no_page_breaks", [](ConversionOptions& o) { o.m_nPageBreaks = 1; }},
    {"raw", [](ConversionOptions& o) { o.m_nLayout = 1, o.m_nRawMode = 0; }},
    {"raw_no_page_breaks",
     [](ConversionOptions& o) { o.m_nLayout = 1, o.m_nRawMode = 0, o.m_nPageBreaks = 1; }},
    {"neither_layout_nor_raw", [](ConversionOptions& o) { o.m_nLayout = 1; }},
    {"neither_no_page_breaks", [](ConversionOptions& o) { o.m_nLayout = 1, o.m_nPageBreaks = 1; }},
    {"unix", [](ConversionOptions& o) { o.m_nEndOfLine = 1; }},
    {"mac", [](ConversionOptions& o) { o.m_nEndOfLine = 2; }},
    {"html_with_meta_lines", [](ConversionOptions& o) { o.m_nOutputMode = 1; }},
    {"html_raw_without_meta_lines",
     [](ConversionOptions& o) { o.m_nOutputMode = 1, o.m_nHtmlMeta = 1, o.m_nLayout = 1, o.m_nRawMode = 0; }},
    {"selected_range",
     [](ConversionOptions& o) { o.m_nPageRange = 1, o.m_nStartPage = 2, o.m_nEndPage = 4; }},
};

// Part 0 of 1 is the whole conversion. The same "part" file is reused for every call, so it is
// emptied first and each return holds only this call's output.
std::string ConvertPart(const std::string& pdf, const ConversionOptions& options, const CTempDir& dir,
                        int nPart, int nParts)
{
    // The run makes the part file; the helper only writes into it.
    const std::string writePath = WriteWholeFile(dir.File("part"), "");
    IConvertProgress progress;
    const SFileOutcome outcome =
        ConvertPdfFile({pdf, dir.File("out"), writePath, nPart, nParts}, options, progress);
    EXPECT_EQ(outcome.eResult, EFileResult::Converted) << "part " << nPart << " of " << nParts;
    return ReadWholeFile(writePath);
}

// Converts pdf whole and in each count of parts under every option set, with the password given.
void ExpectPartsJoinToWhole(const std::string& pdf, const ConversionOptions& withPassword)
{
    const CTempDir dir;
    for (const SOptionSet& set : kOptionSets) {
        SCOPED_TRACE(set.name);
        ConversionOptions options = withPassword;
        set.change(options);
        // An empty whole would let an empty join pass, so the whole must have content.
        const std::string whole = ConvertPart(pdf, options, dir, 0, 1);
        ASSERT_FALSE(whole.empty());
        for (const int nParts : kPartCounts) {
            std::string joined;
            // Parts are joined in index order, which is the order a run appends them.
            for (int nPart = 0; nPart < nParts; ++nPart) {
                joined += ConvertPart(pdf, options, dir, nPart, nParts);
            }
            // EXPECT_TRUE on == keeps a failure message short: it names the part count, not the
            // two texts.
            EXPECT_TRUE(joined == whole) << "in " << nParts << " parts";
        }
    }
}

TEST(SplitJoin, GeneratedDocumentsJoinToTheWhole)
{
    SPdfSpec blankPageBetween;
    // A page ending in a hyphen, a page with no text and a page of another size, each of which
    // some part count puts at a part boundary.
    blankPageBetween.pages = {{612, 792, {"The last line ends in a hyphen: conver-"}},
                              {612, 792, {}},
                              {612, 792, {"sion goes on after a blank page", "and a second line"}},
                              {300, 400, {"A smaller page"}}};
    const struct {
        const char* name;
        SPdfSpec doc;
    } documents[] = {
        {"five_pages", SimpleDoc(5)},
        {"two_pages_fewer_than_the_parts", SimpleDoc(2)},
        {"blank_page_between", blankPageBetween},
    };
    const CTempDir dir;
    for (const auto& [name, doc] : documents) {
        SCOPED_TRACE(name);
        ExpectPartsJoinToWhole(WritePdf(dir.File(std::string(name) + ".pdf"), doc), ConversionOptions());
    }
}

TEST(SplitJoin, CorpusDocumentsJoinToTheWhole)
{
    QUILLON_REQUIRE_CORPUS();
    const char* const documents[] = {
        "text/pypdf-Seige_of_Vicksburg_Sample_OCR.pdf", // six pages of scanned text
        "encrypted/qpdf-20-pages.pdf",                  // needs its password
        "encrypted/poppler-orientation.pdf",            // four page orientations; copying needs the owner
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        ConversionOptions options;
        // Reads the document's password from its manifest entry into the options, so encrypted
        // documents convert.
        GiveManifestPassword(ManifestEntry(document), options);
        ExpectPartsJoinToWhole(CorpusDir() + document, options);
    }
}

} // namespace
} // namespace quillon::test
