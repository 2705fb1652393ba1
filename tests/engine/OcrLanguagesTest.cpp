// The installed OCR languages, read from a Tesseract language folder made for the test.
#include "engine/run/OcrLanguages.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillon {
namespace {

using test::CTempDir;

// Builds a language folder inside a temporary folder: three language files and osd, beside decoys
// that the tests below expect not to count as languages, and one language file outside the folder.
class OcrLanguagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(m_folder);
        for (const char* name : {"eng.traineddata", "deu.traineddata", "chi_sim.traineddata",
                                 "osd.traineddata", "notes.txt", "eng.traineddata.bak"}) {
            test::WriteWholeFile(m_folder + "/" + name, "data");
        }
        // A folder with a language file's name; the cases below expect 'fra' to be reported as not
        // installed, so only files count.
        std::filesystem::create_directory(m_folder + "/fra.traineddata");
        // A language file beside the folder, which no code may reach.
        test::WriteWholeFile(m_dir.File("outside.traineddata"), "data");
    }

    CTempDir m_dir;
    // Declared after m_dir so that it is initialised from it; the folder itself is only made in
    // SetUp.
    const std::string m_folder = m_dir.File("tessdata");
};

TEST_F(OcrLanguagesTest, InstalledLanguagesAreTheLanguageFilesOfTheFolder)
{
    // The list comes back sorted and holds only the traineddata files: osd, notes.txt, the .bak
    // copy and the fra folder are left out, yet osd is still accepted as a code below. A missing
    // folder gives an empty list.
    EXPECT_EQ(InstalledOcrLanguages(m_folder), (std::vector<std::string>{"chi_sim", "deu", "eng"}));
    EXPECT_TRUE(InstalledOcrLanguages(m_dir.File("missing")).empty());
}

TEST_F(OcrLanguagesTest, EveryPartOfTheCodesMustBeInstalled)
{
    const struct {
        const char* szCodes;
        const char* szProblem; // a piece of the message; nullptr when there is none
    } arrCases[] = {
        {"eng", nullptr},
        {"eng+deu", nullptr},
        {"chi_sim+eng", nullptr},
        {"osd", nullptr},
        {"eng+xyz", "'xyz' is not installed: install the package tesseract-ocr-xyz"},
        {"chi_tra", "tesseract-ocr-chi-tra"},
        {"fra", "tesseract-ocr-fra"},
        {"", "no OCR language is given"},
        {"eng+", "is not an OCR language"},
        {"+eng", "is not an OCR language"},
        {"../outside", "is not an OCR language"},
        {"tessdata/../../outside", "is not an OCR language"},
        {"/etc/passwd", "is not an OCR language"},
        {"eng deu", "is not an OCR language"},
        {"eng;deu", "is not an OCR language"},
    };
    for (const auto& c : arrCases) {
        const std::string problem = OcrLanguageProblem(c.szCodes, m_folder);
        if (c.szProblem == nullptr) {
            EXPECT_EQ(problem, "") << c.szCodes;
        } else {
            // Only a piece of the message is matched, so the rest of its wording may change.
            EXPECT_NE(problem.find(c.szProblem), std::string::npos) << c.szCodes << ": " << problem;
        }
    }
}

TEST(OcrLanguages, PackageNamesUseDashesInLowerCase)
{
    EXPECT_EQ(OcrLanguagePackage("deu"), "tesseract-ocr-deu");
    // An underscore in the code becomes a dash in the package name.
    EXPECT_EQ(OcrLanguagePackage("chi_sim"), "tesseract-ocr-chi-sim");
    EXPECT_EQ(OcrLanguagePackage("deu_latf"), "tesseract-ocr-deu-latf");
}

TEST(OcrLanguages, TessdataPrefixNamesTheFolderWhenItExists)
{
    const CTempDir dir;
    // The variable is saved here and restored at the end because setenv changes the environment of
    // the whole test process.
    const char* pOld = std::getenv("TESSDATA_PREFIX");
    const std::string old = pOld != nullptr ? pOld : "";
    setenv("TESSDATA_PREFIX", dir.Path().c_str(), 1);
    EXPECT_EQ(TessdataFolder(), dir.Path());
    // A prefix that names no existing folder is passed over for some other, non-empty folder.
    setenv("TESSDATA_PREFIX", dir.File("missing").c_str(), 1);
    const std::string fallback = TessdataFolder();
    EXPECT_NE(fallback, dir.File("missing"));
    EXPECT_FALSE(fallback.empty());
    if (pOld != nullptr) {
        setenv("TESSDATA_PREFIX", old.c_str(), 1);
    } else {
        unsetenv("TESSDATA_PREFIX");
    }
}

} // namespace
} // namespace quillon
