// The text a run writes is byte for byte what pdftotext of the same Poppler writes with the matching flags.
#include "engine/pdf/PdfConverter.h"
#include "support/Corpus.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillon::test {
namespace {

// One case of the comparison: a name for the trace, a change made to default ConversionOptions,
// and the pdftotext flags and -enc encoding whose output that change must reproduce.
struct SOptionSet {
    const char* name;
    std::function<void(ConversionOptions&)> change;
    std::vector<std::string> pdftotextFlags;
    const char* encoding = "Latin1"; // pdftotext's name of the text encoding
};

// Each entry pairs option values with pdftotext flags. For example, "unix" sets m_nEndOfLine to 1
// and is checked against -eol unix. In "range_clipped_to_document" the start page 0 is checked
// against -f 1, so a start of 0 must read as page 1, and an end of 1000 must stop at the last
// page.
const SOptionSet kOptionSets[] = {
    {"default", [](ConversionOptions&) {}, {"-layout", "-eol", "dos"}},
    {"raw", [](ConversionOptions& o) { o.m_nLayout = 1, o.m_nRawMode = 0; }, {"-raw", "-eol", "dos"}},
    {"neither_layout_nor_raw", [](ConversionOptions& o) { o.m_nLayout = 1; }, {"-eol", "dos"}},
    {"unix", [](ConversionOptions& o) { o.m_nEndOfLine = 1; }, {"-layout", "-eol", "unix"}},
    {"mac", [](ConversionOptions& o) { o.m_nEndOfLine = 2; }, {"-layout", "-eol", "mac"}},
    {"no_page_breaks",
     [](ConversionOptions& o) { o.m_nPageBreaks = 1; },
     {"-layout", "-eol", "dos", "-nopgbrk"}},
    {"selected_range",
     [](ConversionOptions& o) { o.m_nPageRange = 1, o.m_nStartPage = 2, o.m_nEndPage = 3; },
     {"-layout", "-eol", "dos", "-f", "2", "-l", "3"}},
    {"range_clipped_to_document",
     [](ConversionOptions& o) { o.m_nPageRange = 1, o.m_nStartPage = 0, o.m_nEndPage = 1000; },
     {"-layout", "-eol", "dos", "-f", "1", "-l", "1000"}},
    {"utf8", [](ConversionOptions& o) { o.m_nTextEncoding = 1; }, {"-layout", "-eol", "dos"}, "UTF-8"},
    {"utf8_raw",
     [](ConversionOptions& o) { o.m_nTextEncoding = 1, o.m_nLayout = 1, o.m_nRawMode = 0; },
     {"-raw", "-eol", "dos"},
     "UTF-8"},
    {"utf8_unix_no_page_breaks",
     [](ConversionOptions& o) {
         // The comma operator runs all four assignments in order, so this one lambda sets four
         // fields.
         o.m_nTextEncoding = 1, o.m_nLayout = 1, o.m_nEndOfLine = 1, o.m_nPageBreaks = 1;
     },
     {"-eol", "unix", "-nopgbrk"},
     "UTF-8"},
};

// These paths are relative to CorpusDir(). ManifestEntry looks up each one for its passwords.
const char* const kDocuments[] = {
    "text/pdfjs-tracemonkey.pdf",            // two columns, 14 pages
    "text/pdfjs-vertical.pdf",               // vertical writing
    "text/pdfjs-issue6127.pdf",              // text outside the crop box
    "misc/pdfbox-PDFBOX-2984-rotations.pdf", // rotated pages
    "encrypted/qpdf-20-pages.pdf",           // needs its user password
    "text/pdfjs-issue12963.pdf",             // Russian, 8 pages
    "text/deb-zhlipsum.pdf",                 // Chinese, 15 pages
};

// When an entry has both passwords, the owner password wins. When it has neither, the list is
// empty and pdftotext gets no password flag.
std::vector<std::string> PasswordFlags(const SCorpusFile& entry)
{
    std::vector<std::string> flags;
    if (!entry.strOwnerPassword.empty()) {
        flags.insert(flags.end(), {"-opw", entry.strOwnerPassword});
    } else if (!entry.strUserPassword.empty()) {
        flags.insert(flags.end(), {"-upw", entry.strUserPassword});
    }
    return flags;
}

TEST(TextOutput, MatchesPdftotextForEveryOptionSet)
{
    QUILLON_REQUIRE_CORPUS();
    // One folder serves every case, and each case writes the same two file names in it, so each
    // comparison reads only that case's output.
    const CTempDir dir;
    for (const char* document : kDocuments) {
        const SCorpusFile entry = ManifestEntry(document);
        for (const SOptionSet& set : kOptionSets) {
            SCOPED_TRACE(std::string(document) + " / " + set.name);
            ConversionOptions options;
            // Starting from default options means each set differs from the default only in the
            // fields its lambda touches.
            set.change(options);
            GiveManifestPassword(entry, options); // as PasswordFlags gives it to pdftotext below
            IConvertProgress progress;
            const SFileOutcome outcome = ConvertPdfFile(
                SConvertJob::InPlace(CorpusDir() + document, dir.File("ours.txt")), options, progress);
            // ASSERT returns from the whole test, so the first failed conversion ends every
            // remaining document and set.
            ASSERT_EQ(outcome.eResult, EFileResult::Converted);

            // The argument order is: fixed flags, the set's flags, password flags, the input file,
            // the output file.
            std::vector<std::string> argv = {"pdftotext", "-q", "-enc", set.encoding};
            argv.insert(argv.end(), set.pdftotextFlags.begin(), set.pdftotextFlags.end());
            const std::vector<std::string> passwords = PasswordFlags(entry);
            argv.insert(argv.end(), passwords.begin(), passwords.end());
            argv.insert(argv.end(), {CorpusDir() + document, dir.File("reference.txt")});
            ASSERT_EQ(RunProcess(argv).nExitCode, 0);

            const std::string ours = ReadWholeFile(dir.File("ours.txt"));
            // Checking for empty output keeps two empty outputs from passing as a match.
            EXPECT_FALSE(ours.empty());
            // EXPECT_TRUE on == reports only that the comparison failed; it does not print both
            // whole texts as EXPECT_EQ would.
            EXPECT_TRUE(ours == ReadWholeFile(dir.File("reference.txt")));
        }
    }
}

} // namespace
} // namespace quillon::test
