// Reading pages by OCR: a page that only draws the picture of a known sentence reads back as that
// sentence, a page without a picture reads as nothing and never loads a language, and a language
// that is not installed fails with the package to install.
#include "engine/pdf/OcrPageReader.h"
#include "engine/pdf/PdfConverter.h"

#include "support/PdfWriter.h"
#include "support/TempDir.h"

#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <goo/GooString.h>
#include <splash/SplashBitmap.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

namespace quillon {
namespace {

using test::CTempDir;
using test::SGreyPicture;
using test::SPdfPage;
using test::SPdfSpec;

constexpr const char* kSentence = "The quick brown fox jumps over the lazy dog";
constexpr double kWidth = 400;
constexpr double kHeight = 110;

std::unique_ptr<PDFDoc> OpenPdf(const std::string& path)
{
    return std::make_unique<PDFDoc>(std::make_unique<GooString>(path));
}

// The sentence set in Helvetica on a narrow page, rendered in grey at 200 dpi.
SGreyPicture RenderedSentence(const CTempDir& dir)
{
    SPdfSpec content;
    content.pages = {SPdfPage{kWidth, kHeight, {kSentence}}};
    const std::string path = test::WritePdf(dir.File("text.pdf"), content);
    const std::unique_ptr<PDFDoc> pDoc = OpenPdf(path);
    SplashColor paper;
    paper[0] = 0xFF;
    SplashOutputDev device(splashModeMono8, 1, false, paper);
    device.startDoc(pDoc.get());
    pDoc->displayPage(&device, 1, 200, 200, 0, true, false, false);
    const SplashBitmap* pBitmap = device.getBitmap();
    SGreyPicture picture{pBitmap->getWidth(), pBitmap->getHeight(), {}};
    for (int y = 0; y < picture.height; ++y) {
        const auto* pRow = pBitmap->getDataPtr() + static_cast<std::ptrdiff_t>(y) * pBitmap->getRowSize();
        picture.pixels.append(reinterpret_cast<const char*>(pRow), static_cast<std::size_t>(picture.width));
    }
    return picture;
}

// The letters and digits of text in lower case: OCR's spaces and line ends do not count.
std::string Letters(const std::string& text)
{
    std::string letters;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return letters;
}

class OcrPageReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        const SGreyPicture picture = RenderedSentence(m_dir);
        ASSERT_GT(picture.width, 0);
        // Page 1 draws the sentence's picture only; page 2 has the sentence as text.
        SPdfSpec content;
        content.pages = {SPdfPage{kWidth, kHeight, {}, {}, picture}, SPdfPage{kWidth, kHeight, {kSentence}}};
        m_path = test::WritePdf(m_dir.File("scanned.pdf"), content);
        m_pDoc = OpenPdf(m_path);
        ASSERT_TRUE(m_pDoc->isOk());
    }

    CTempDir m_dir;
    std::string m_path;
    std::unique_ptr<PDFDoc> m_pDoc;
};

TEST_F(OcrPageReaderTest, PictureOfASentenceReadsAsTheSentence)
{
    COcrPageReader reader("eng");
    const std::string text = reader.ReadPage(*m_pDoc, 1);
    EXPECT_EQ(Letters(text), Letters(kSentence)) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The engine kept for the next file reads the same page again.
    COcrPageReader next("eng");
    EXPECT_EQ(Letters(next.ReadPage(*m_pDoc, 1)), Letters(kSentence));
}

TEST_F(OcrPageReaderTest, PageWithoutPictureReadsAsNothingWithoutLoadingTheLanguage)
{
    // A language that is not installed would throw at the first page read by OCR.
    COcrPageReader reader("xyz");
    EXPECT_EQ(reader.ReadPage(*m_pDoc, 2), "");
}

TEST_F(OcrPageReaderTest, LanguageThatDoesNotLoadFailsWithItsReason)
{
    const struct {
        const char* szLanguage;
        const char* szReason;
    } arrCases[] = {
        {"xyz", "install the package tesseract-ocr-xyz"},
        {"eng+chi_xyz", "install the package tesseract-ocr-chi-xyz"},
        {"../eng", "is not an OCR language"},
        {"", "no OCR language is given"},
    };
    for (const auto& c : arrCases) {
        COcrPageReader reader(c.szLanguage);
        try {
            reader.ReadPage(*m_pDoc, 1);
            ADD_FAILURE() << "no failure for '" << c.szLanguage << "'";
        } catch (const COcrLanguageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.szReason), std::string::npos) << error.what();
        }
    }
}

// A whole conversion: the picture page's text takes its place before the text page, each page
// ends with its page break, and without OCR the picture page counts as a page without text.
TEST_F(OcrPageReaderTest, ConversionReadsThePicturePageInItsPlaceOnlyWhenAsked)
{
    for (const int nReadScannedPages : {0, 1}) {
        SCOPED_TRACE(nReadScannedPages);
        ConversionOptions options;
        options.m_nReadScannedPages = nReadScannedPages;
        options.m_nEndOfLine = 1;
        const std::string output = m_dir.File("scanned.txt");
        IConvertProgress progress;
        const SFileOutcome outcome = ConvertPdfFile(SConvertJob::InPlace(m_path, output), options, progress);
        ASSERT_EQ(outcome.eResult, EFileResult::Converted);
        std::ostringstream text;
        text << std::ifstream(output, std::ios::binary).rdbuf();
        const std::string content = text.str();
        const std::size_t nFirstBreak = content.find('\f');
        ASSERT_NE(nFirstBreak, std::string::npos) << content;
        const std::string firstPage = content.substr(0, nFirstBreak);
        EXPECT_EQ(Letters(content.substr(nFirstBreak)), Letters(kSentence)) << content;
        EXPECT_EQ(firstPage.find('\r'), std::string::npos);
        if (nReadScannedPages == 0) {
            EXPECT_EQ(Letters(firstPage), Letters(kSentence)) << content;
            EXPECT_EQ(outcome.nPagesWithoutText, 0);
        } else {
            EXPECT_EQ(Letters(firstPage), "") << content;
            EXPECT_EQ(outcome.nPagesWithoutText, 1);
        }
    }
}

TEST(ScannedPageReaderFactory, OnlyAConversionThatReadsScannedPagesGetsAReader)
{
    ConversionOptions options;
    options.m_nReadScannedPages = 1;
    EXPECT_EQ(MakeScannedPageReader(options), nullptr);
    options.m_nReadScannedPages = 0;
    EXPECT_NE(MakeScannedPageReader(options), nullptr);
}

} // namespace
} // namespace quillon
