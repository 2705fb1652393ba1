// The bytes of a simple HTML file: wrapper, meta lines, re-encoded values, escaping and line ends.
#include "engine/pdf/HtmlWrapper.h"
#include "engine/pdf/PdfConverter.h"
#include "support/PdfWriter.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

const std::string kEmptyHead = "<html>\n<head>\n</head>\n<body>\n<pre>\n";
const std::string kTail = "</pre>\n</body>\n</html>\n";

SPdfSpec EveryInfoKey()
{
    SPdfSpec doc;
    doc.pages.push_back({612, 792, {"a<b & \"c\" > d", "plain line"}});
    doc.info = {
        {"Title", "<A & B> caf\xE9"}, // one code point per byte
        {"Subject",
         std::string("\xFE\xFF\0Z\0o\0\xEB\x04\x16\0A\x42", 13)}, // UTF-16BE, U+0416 and an odd byte
        {"Keywords", "pdf, test"},
        {"Author", "\"quoted\""},
        {"Creator", "Writer"},
        {"Producer", ""},
        {"CreationDate", "D:20240102030405+01'00'"},
        {"ModDate", "20240102"},
    };
    return doc;
}

// Writes doc as doc.pdf in dir, converts it in place to doc.htm and returns the whole output. A
// result other than Converted is recorded as a failure, but the file is still read, so the
// caller's comparison shows what was written.
std::string Convert(const CTempDir& dir, const SPdfSpec& doc, const ConversionOptions& options)
{
    const std::string pdf = WritePdf(dir.File("doc.pdf"), doc);
    IConvertProgress progress;
    EXPECT_EQ(ConvertPdfFile(SConvertJob::InPlace(pdf, dir.File("doc.htm")), options, progress).eResult,
              EFileResult::Converted);
    return ReadWholeFile(dir.File("doc.htm"));
}

// Converts doc to HTML under options and checks that the file begins with expectedHead and ends
// with the tail.
void ExpectHead(const SPdfSpec& doc, ConversionOptions options, const std::string& expectedHead)
{
    const CTempDir dir;
    // Overrides the caller's output mode, so every case here goes through the same mode while the
    // caller keeps control of meta lines, text encoding and line ends.
    options.m_nOutputMode = 3;
    const std::string html = Convert(dir, doc, options);
    // substr from position 0 never throws, so a file shorter than the expected head fails the
    // comparison instead of aborting the test.
    EXPECT_EQ(html.substr(0, expectedHead.size()), expectedHead);
    // The file must be at least kTail.size() bytes long. Otherwise the unsigned subtraction wraps
    // and substr throws std::out_of_range.
    EXPECT_EQ(html.substr(html.size() - kTail.size()), kTail);
}

// AppendEscaped appends to out, and out starts empty, so the result is the escaped form of text
// alone. The body of a reference file is escaped with it, the same way the converter escapes the
// body.
std::string Escaped(const std::string& text)
{
    std::string out;
    AppendEscaped(out, text);
    return out;
}

TEST(HtmlOutput, EveryInfoKeyWithEscapedTextInDosLineEnds)
{
    const CTempDir dir;
    ConversionOptions options;
    options.m_nOutputMode = 1;
    const std::string html = Convert(dir, EveryInfoKey(), options);

    // Title becomes the title element and each other key becomes a meta line in the order listed.
    // CreationDate loses its "D:" prefix, ModDate has none and stays as given, and the empty
    // Producer still gets a line.
    const std::string head = "<html>\n<head>\n"
                             "<title>&lt;A &amp; B&gt; caf\xE9</title>\n"
                             "<meta name=\"Subject\" content=\"Zo\xEB"
                             "A\">\n"
                             "<meta name=\"Keywords\" content=\"pdf, test\">\n"
                             "<meta name=\"Author\" content=\"&quot;quoted&quot;\">\n"
                             "<meta name=\"Creator\" content=\"Writer\">\n"
                             "<meta name=\"Producer\" content=\"\">\n"
                             "<meta name=\"CreationDate\" content=\"20240102030405+01'00'\">\n"
                             "<meta name=\"ModDate\" content=\"20240102\">\n"
                             "</head>\n<body>\n<pre>\n";
    // ASSERT, so a wrong head stops the test before pdftotext is run.
    ASSERT_EQ(html.substr(0, head.size()), head);
    // The reference body comes from pdftotext in layout mode, with DOS line ends and Latin-1 text.
    // The test needs pdftotext on the PATH and a zero exit code from it.
    ASSERT_EQ(RunProcess({"pdftotext", "-q", "-layout", "-eol", "dos", "-enc", "Latin1", dir.File("doc.pdf"),
                          dir.File("reference.txt")})
                  .nExitCode,
              0);
    const std::string text = Escaped(ReadWholeFile(dir.File("reference.txt")));
    // The whole file must be exactly head, escaped reference text and tail, with no bytes between
    // them.
    EXPECT_EQ(html, head + text + kTail);
    // Checks that the first page line reached the body with every special character turned into an
    // entity, and that it ends in CR LF.
    EXPECT_NE(text.find("a&lt;b &amp; &quot;c&quot; &gt; d\r\n"), std::string::npos);
}

TEST(HtmlOutput, HeadVariants)
{
    struct SCase {
        const char* name;
        SPdfSpec doc;
        int nHtmlMeta;
        std::string expectedHead;
    };
    // "D:2023" is expected back as "2023", so the prefix is dropped from ModDate as well as
    // CreationDate.
    SPdfSpec onlyModDate = SimpleDoc(1);
    onlyModDate.info = {{"ModDate", "D:2023"}};
    SPdfSpec noInfo = SimpleDoc(1);
    noInfo.bInfoDict = false;
    SPdfSpec notStrings = SimpleDoc(1);
    // Raw entries are written as they stand, not as strings. Neither reaches the head, while the
    // empty string Author still gets its meta line.
    notStrings.rawInfo = {{"Title", "true"}, {"CreationDate", "20240101"}};
    notStrings.info = {{"Author", ""}};
    const SCase cases[] = {
        {"meta off", EveryInfoKey(), 1, kEmptyHead},
        {"only ModDate", onlyModDate, 0,
         "<html>\n<head>\n<meta name=\"ModDate\" content=\"2023\">\n</head>\n<body>\n<pre>\n"},
        {"no Info dictionary", noInfo, 0, kEmptyHead},
        {"entries that are not strings", notStrings, 0,
         "<html>\n<head>\n<meta name=\"Author\" content=\"\">\n</head>\n<body>\n<pre>\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionOptions options;
        options.m_nHtmlMeta = c.nHtmlMeta;
        options.m_nEndOfLine = 1;
        ExpectHead(c.doc, options, c.expectedHead);
    }
}

TEST(HtmlOutput, Utf8NamesItsCharacterSetAndKeepsEveryInfoCharacter)
{
    // The charset line comes first in the head of UTF-8 output. The second case shows it is
    // written even when no Info meta lines are.
    const std::string kCharset = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n";
    SPdfSpec doc = SimpleDoc(1);
    doc.info = {
        // U+1D11E as a surrogate pair, then U+00E9 and U+2013.
        {"Title", std::string("\xFE\xFF\xD8\x34\xDD\x1E\x00\xE9\x20\x13", 10)},
        // PDFDocEncoding: 0x80 a bullet, 0x93 fi, 0xA0 the euro sign, 0xE9 e acute; 0x7F, undefined, U+FFFD.
        {"Subject", "\x80\x93\xA0\xE9<\x7F"},
        // A lone surrogate, which UTF-8 cannot hold, then "A".
        {"Author", std::string("\xFE\xFF\xD8\x00\x00\x41", 6)},
        // A date byte beyond ASCII: stored bytes in Latin-1, a character in UTF-8.
        {"CreationDate", "D:2024\xE9"},
    };
    struct SCase {
        const char* name;
        int nEncoding;
        int nHtmlMeta;
        std::string expectedHead;
    };
    const SCase cases[] = {
        {"utf-8", 1, 0,
         "<html>\n<head>\n" + kCharset + "<title>\xF0\x9D\x84\x9E\xC3\xA9\xE2\x80\x93</title>\n" +
             "<meta name=\"Subject\" "
             "content=\"\xE2\x80\xA2\xEF\xAC\x81\xE2\x82\xAC\xC3\xA9&lt;\xEF\xBF\xBD\">\n" +
             "<meta name=\"Author\" content=\"\xEF\xBF\xBD" + "A\">\n" +
             "<meta name=\"CreationDate\" content=\"2024\xC3\xA9\">\n" + "</head>\n<body>\n<pre>\n"},
        {"utf-8 without meta", 1, 1, "<html>\n<head>\n" + kCharset + "</head>\n<body>\n<pre>\n"},
        // Latin-1 as before: units one by one, so the surrogates drop; bytes as code points, so C1
        // controls drop. Its map writes U+2013 as the soft hyphen and U+00A0 as a space.
        {"latin-1", 0, 0,
         "<html>\n<head>\n<title>\xE9\xAD</title>\n<meta name=\"Subject\" content=\" \xE9&lt;\">\n"
         "<meta name=\"Author\" content=\"A\">\n<meta name=\"CreationDate\" content=\"2024\xE9\">\n"
         "</head>\n<body>\n<pre>\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionOptions options;
        options.m_nHtmlMeta = c.nHtmlMeta;
        options.m_nTextEncoding = c.nEncoding;
        ExpectHead(doc, options, c.expectedHead);
    }
}

TEST(HtmlOutput, TextModeWritesNoWrapperWhateverTheMetaChoice)
{
    const CTempDir dir;
    ConversionOptions options;
    // The value with which HeadVariants writes meta lines. The .txt output still gets no wrapper
    // and no escaping.
    options.m_nHtmlMeta = 0;
    const std::string pdf = WritePdf(dir.File("doc.pdf"), EveryInfoKey());
    IConvertProgress progress;
    ASSERT_EQ(ConvertPdfFile(SConvertJob::InPlace(pdf, dir.File("doc.txt")), options, progress).eResult,
              EFileResult::Converted);
    const std::string text = ReadWholeFile(dir.File("doc.txt"));
    EXPECT_EQ(text.find("<html>"), std::string::npos);
    // The page text stays raw: the characters escaped in HTML output appear here unchanged.
    EXPECT_NE(text.find("a<b & \"c\" > d"), std::string::npos);
}

} // namespace
} // namespace quillon::test
