// The file list's size cell and the extension tests of Open File and dropping.
#include "ui/panel/FileListCells.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Sizes are divided by 1024 and truncated, then grouped in threes with commas. For example,
// 1,000,000,000 / 1024 = 976,562.5 becomes "976,562 KB", and 5,000,000,000,000 / 1024 is exactly
// 4,882,812,500.
TEST(FileListCellsTest, SizeIsTruncatedKilobytesWithThousandsSeparators)
{
    const struct {
        std::uint64_t nBytes;
        const char* szText;
    } arrCases[] = {
        {0, "0 KB"},
        {1023, "0 KB"},
        {1024, "1 KB"},
        {1048576, "1,024 KB"},
        {999 * 1024, "999 KB"},
        {1000 * 1024, "1,000 KB"},
        {1000000000, "976,562 KB"},
        {5000000000000ULL, "4,882,812,500 KB"},
    };
    for (const auto& row : arrCases) {
        EXPECT_EQ(FormatSizeKb(row.nBytes), row.szText) << row.nBytes;
    }
}

// Drop takes any path that ends in "pdf" in any case, even with no dot. Open File needs a ".pdf"
// extension in any case with a title before it.
TEST(FileListCellsTest, OpenFileAndDropTakeDifferentNames)
{
    const struct {
        const char* szPath;
        bool bOpenFile;
        bool bDrop;
    } arrCases[] = {
        {"/docs/report.pdf", true, true},
        {"/docs/A.PDF", true, true},
        {"/docs/report.Pdf", true, true},
        {"/docs/.pdf", false, true}, // all extension: no title, so no extension for Open File
        {"/docs/report.xpdf", false, true},
        {"/docs/mypdf", false, true},
        {"/docs/report.pdf.txt", false, false},
        {"/docs/report.pd", false, false},
        {"/docs.pdf/report", false, false},
        {"pdf", false, true},
        {"df", false, false},
    };
    for (const auto& row : arrCases) {
        EXPECT_EQ(IsOpenFileCandidate(row.szPath), row.bOpenFile) << row.szPath;
        EXPECT_EQ(IsDropCandidate(row.szPath), row.bDrop) << row.szPath;
    }
}

} // namespace
} // namespace quillon
