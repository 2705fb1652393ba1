// What a conversion counts of its text, and what takes the place of a page without text.
#include "engine/pdf/PdfConverter.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/pdf/ScannedPageReader.h"
#include "support/PdfWriter.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace quillon::test {
namespace {

// Letters, an empty page, a page of lines and a rectangle only, letters again.
SPdfSpec PagesWithAndWithoutText()
{
    // Pages of 612 by 792 points. Page 3's content stream strokes a line and fills a rectangle but
    // shows no text, so pages 2 and 3 both lack text.
    SPdfSpec doc;
    doc.pages.push_back({612, 792, {"First page text"}});
    doc.pages.push_back({612, 792, {}});
    doc.pages.push_back({612, 792, {}, "0 0 m 300 300 l S\n72 72 200 100 re f"});
    doc.pages.push_back({612, 792, {"Last page text"}});
    return doc;
}

// Writes the document to doc.pdf and converts it into doc.txt beside it, so each call overwrites
// the previous output. Encoding 0 is Latin-1 and 1 is UTF-8, as the tests below read them.
SFileOutcome ConvertWith(const CTempDir& dir, const SPdfSpec& doc, int nEncoding)
{
    const std::string pdf = WritePdf(dir.File("doc.pdf"), doc);
    ConversionOptions options;
    options.m_nTextEncoding = nEncoding;
    IConvertProgress progress;
    return ConvertPdfFile(SConvertJob::InPlace(pdf, dir.File("doc.txt")), options, progress);
}

TEST(PageText, LatinOneCountsOnlyCharactersWithoutAForm)
{
    const CTempDir dir;
    SPdfSpec doc;
    // WinAnsi: 0x80 the euro sign, which Latin-1 lacks; curly quotes, a dash and a bullet, which it writes.
    doc.pages.push_back({612, 792, {"Price \x80 5", "\x93quoted\x94 \x96 \x91single\x92 \x95"}});
    const SFileOutcome latin1 = ConvertWith(dir, doc, 0);
    ASSERT_EQ(latin1.eResult, EFileResult::Converted);
    // Only the euro sign is lost, as one dropped character; the quotes, dash and bullet all have
    // Latin-1 forms.
    EXPECT_EQ(latin1.nDroppedCharacters, 1);
    EXPECT_EQ(latin1.nPagesWithoutText, 0);
    const std::string latin1Text = ReadWholeFile(dir.File("doc.txt"));
    // The euro sign is left out with nothing in its place, leaving two spaces.
    EXPECT_NE(latin1Text.find("Price  5"), std::string::npos);

    const SFileOutcome utf8 = ConvertWith(dir, doc, 1);
    EXPECT_EQ(utf8.nDroppedCharacters, 0);
    const std::string utf8Text = ReadWholeFile(dir.File("doc.txt"));
    // E2 82 AC is the UTF-8 form of the euro sign, and E2 80 9C and E2 80 9D are the curly double
    // quotes.
    EXPECT_NE(utf8Text.find("Price \xE2\x82\xAC 5"), std::string::npos);
    EXPECT_NE(utf8Text.find("\xE2\x80\x9Cquoted\xE2\x80\x9D"), std::string::npos);
}

TEST(PageText, ConversionsInBothEncodingsAtOnceEachKeepTheirOwn)
{
    const CTempDir dir;
    // Twenty pages, each with one euro sign, so Latin-1 drops 20 characters.
    SPdfSpec doc = SimpleDoc(20);
    for (SPdfPage& page : doc.pages) {
        page.lines.push_back("Price \x80 5");
    }
    const std::string pdf = WritePdf(dir.File("doc.pdf"), doc);
    const auto convert = [&](int nEncoding, const std::string& output) {
        ConversionOptions options;
        options.m_nTextEncoding = nEncoding;
        IConvertProgress progress;
        return ConvertPdfFile(SConvertJob::InPlace(pdf, output), options, progress);
    };
    // Reference outputs come from one conversion in each encoding before any thread runs.
    ASSERT_EQ(convert(0, dir.File("latin1.txt")).nDroppedCharacters, 20);
    ASSERT_EQ(convert(1, dir.File("utf8.txt")).nDroppedCharacters, 0);
    const std::string expected[] = {ReadWholeFile(dir.File("latin1.txt")),
                                    ReadWholeFile(dir.File("utf8.txt"))};
    ASSERT_NE(expected[0], expected[1]);
    // Each thread records mismatches in its own element and writes its own output file, so any
    // difference comes from the conversions running at once.
    std::vector<std::string> arrWrong[2];
    std::vector<std::thread> threads;
    for (const int nEncoding : {0, 1}) {
        // nEncoding is copied because the loop variable changes before the thread reads it.
        threads.emplace_back([&, nEncoding] {
            const std::string output = dir.File("out" + std::to_string(nEncoding) + ".txt");
            for (int i = 0; i < 10; ++i) {
                convert(nEncoding, output);
                if (ReadWholeFile(output) != expected[nEncoding]) {
                    arrWrong[nEncoding].push_back("round " + std::to_string(i));
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Comparing against an empty list prints the failing rounds.
    EXPECT_EQ(arrWrong[0], std::vector<std::string>());
    EXPECT_EQ(arrWrong[1], std::vector<std::string>());
}

TEST(PageText, EmptyPagesAndPagesOfLinesHaveNoText)
{
    const CTempDir dir;
    for (const int nEncoding : {0, 1}) {
        const SFileOutcome outcome = ConvertWith(dir, PagesWithAndWithoutText(), nEncoding);
        ASSERT_EQ(outcome.eResult, EFileResult::Converted);
        // Pages 2 and 3 count in either encoding, and no character is dropped from the plain text.
        EXPECT_EQ(outcome.nPagesWithoutText, 2) << "encoding " << nEncoding;
        EXPECT_EQ(outcome.nDroppedCharacters, 0);
    }
    const SFileOutcome full = ConvertWith(dir, SimpleDoc(3), 0);
    EXPECT_EQ(full.nPagesWithoutText, 0);
}

// Reads a fixed text for the pages it knows and nothing for the others, recording each call.
class CFakeReader : public IScannedPageReader {
public:
    explicit CFakeReader(std::map<int, std::string> texts) : m_texts(std::move(texts)) {}
    std::string ReadPage(PDFDoc&, int nPage) override
    {
        // Each call is recorded, so a test can check which pages reached the reader.
        m_arrAsked.push_back(nPage);
        const auto found = m_texts.find(nPage);
        return found != m_texts.end() ? found->second : std::string();
    }
    std::vector<int> m_arrAsked;

private:
    std::map<int, std::string> m_texts;
};

struct SExtracted {
    std::vector<std::string> arrPages;
    STextCounts counts;
};

// Runs ExtractText over every page, appending each chunk of bytes to a buffer and, at each page
// end, moving the buffer into the list; arrPages then holds one text per page.
SExtracted Extract(const CPdfDocument& doc, const STextSettings& settings, IScannedPageReader* pReader)
{
    SExtracted extracted;
    std::string text;
    extracted.counts = doc.ExtractText(
        1, doc.GetNumPages(), settings, pReader, [&text](const char* bytes, int n) { text.append(bytes, n); },
        [&](int) {
            extracted.arrPages.push_back(text);
            text.clear();
        });
    return extracted;
}

TEST(PageText, ReadTextTakesThePlaceOfAPageWithoutText)
{
    const CTempDir dir;
    const std::string pdf = WritePdf(dir.File("doc.pdf"), PagesWithAndWithoutText());
    const CUniqueFd fd = OpenForReading(pdf);
    const CPdfDocument doc(fd.Get(), std::nullopt, std::nullopt);
    ASSERT_TRUE(doc.IsOk());
    struct SCase {
        EEndOfLine eEndOfLine;
        const char* szEol;
    };
    // Every end of line, with and without page breaks, in both encodings: twelve combinations.
    for (const SCase& c :
         {SCase{EEndOfLine::Dos, "\r\n"}, SCase{EEndOfLine::Unix, "\n"}, SCase{EEndOfLine::Mac, "\r"}}) {
        for (const bool bPageBreaks : {true, false}) {
            for (const ETextEncoding eEncoding : {ETextEncoding::Latin1, ETextEncoding::Utf8}) {
                const bool bLatin1 = eEncoding == ETextEncoding::Latin1;
                SCOPED_TRACE(std::string(bPageBreaks ? "breaks " : "no breaks ") +
                             (bLatin1 ? "latin-1 " : "utf-8 ") +
                             std::to_string(static_cast<int>(c.eEndOfLine)));
                STextSettings settings;
                settings.eEndOfLine = c.eEndOfLine;
                settings.bPageBreaks = bPageBreaks;
                settings.eEncoding = eEncoding;
                const SExtracted plain = Extract(doc, settings, nullptr);
                ASSERT_EQ(plain.arrPages.size(), 4u);
                EXPECT_EQ(plain.counts.nPagesWithoutText, 2);

                // Page 2 reads as two lines, the second unended; page 3 reads as blanks only.
                CFakeReader reader({{2, "Read \xE2\x82\xAC line\nsecond line"}, {3, " \n"}});
                const SExtracted read = Extract(doc, settings, &reader);
                // Only the two pages without text are read; pages 1 and 4 keep their own text.
                EXPECT_EQ(reader.m_arrAsked, (std::vector<int>{2, 3}));
                const std::string eol = c.szEol;
                const std::string pageBreak = bPageBreaks ? "\f" : "";
                const std::string euro = bLatin1 ? "" : "\xE2\x82\xAC";
                // The reader's newline becomes the chosen end of line, the unended last line gets
                // one too, and a form feed follows when page breaks are on. In Latin-1 the euro
                // sign vanishes, leaving "Read  line".
                const std::vector<std::string> expected = {
                    plain.arrPages[0], "Read " + euro + " line" + eol + "second line" + eol + pageBreak,
                    " " + eol + pageBreak, plain.arrPages[3]};
                EXPECT_EQ(read.arrPages, expected);
                EXPECT_EQ(read.counts.nPagesWithoutText, 1); // the page read as blanks
                // The euro sign is the one dropped character, and only in Latin-1.
                EXPECT_EQ(read.counts.nDroppedCharacters, bLatin1 ? 1 : 0);
            }
        }
    }
    // A reader that reads nothing leaves the pages as they were.
    CFakeReader silent({});
    // A reader that returns an empty text for every page is asked but changes nothing: the pages
    // stay the same and both still count as without text.
    const SExtracted unread = Extract(doc, STextSettings(), &silent);
    EXPECT_EQ(unread.arrPages, Extract(doc, STextSettings(), nullptr).arrPages);
    EXPECT_EQ(unread.counts.nPagesWithoutText, 2);
}

} // namespace
} // namespace quillon::test
