// The file list's data without windows: rows in order, the exact duplicate test, removing,
// and the run list.
#include "ui/panel/ListedFiles.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using Paths = std::vector<std::string>;

TEST(ListedFilesTest, KeepsRowOrderAndRefusesAnExactDuplicate)
{
    CListedFiles files;
    EXPECT_TRUE(files.IsEmpty());
    EXPECT_TRUE(files.Add("/d/b.pdf"));
    EXPECT_TRUE(files.Add("/d/a.pdf"));
    EXPECT_TRUE(files.Add("/d/A.pdf")) << "letter case makes another file";
    EXPECT_FALSE(files.Add("/d/b.pdf"));
    EXPECT_EQ(files.Files(), (Paths{"/d/b.pdf", "/d/a.pdf", "/d/A.pdf"}));
    EXPECT_TRUE(files.Contains("/d/a.pdf"));
    EXPECT_FALSE(files.Contains("/d/B.pdf"));
    EXPECT_EQ(files.At(2), "/d/A.pdf");
    EXPECT_FALSE(files.IsEmpty());
}

TEST(ListedFilesTest, ARemovedPathMayBeAddedAgain)
{
    CListedFiles files;
    for (const char* szPath : {"/a.pdf", "/b.pdf", "/c.pdf"}) {
        files.Add(szPath);
    }
    files.RemoveAt(1);
    EXPECT_EQ(files.Files(), (Paths{"/a.pdf", "/c.pdf"}));
    EXPECT_FALSE(files.Contains("/b.pdf"));
    EXPECT_TRUE(files.Add("/b.pdf"));
    EXPECT_EQ(files.Files(), (Paths{"/a.pdf", "/c.pdf", "/b.pdf"}));

    files.Clear();
    EXPECT_TRUE(files.IsEmpty());
    EXPECT_FALSE(files.Contains("/a.pdf"));
    EXPECT_TRUE(files.Add("/a.pdf"));
}

TEST(ListedFilesTest, TheRunListHoldsTheTickedRowsUntilTheNextCollection)
{
    CListedFiles files;
    for (const char* szPath : {"/a.pdf", "/b.pdf", "/c.pdf", "/d.pdf"}) {
        files.Add(szPath);
    }
    EXPECT_TRUE(files.RunFiles().empty());
    std::vector<std::size_t> arrAsked;
    files.CollectRunFiles([&](std::size_t nRow) {
        arrAsked.push_back(nRow);
        return nRow != 1;
    });
    EXPECT_EQ(arrAsked, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(files.RunFiles(), (Paths{"/a.pdf", "/c.pdf", "/d.pdf"}));

    // Rows that change during a run leave its list alone.
    files.RemoveAt(0);
    files.Add("/e.pdf");
    EXPECT_EQ(files.RunFiles(), (Paths{"/a.pdf", "/c.pdf", "/d.pdf"}));

    files.CollectRunFiles([](std::size_t) { return false; });
    EXPECT_TRUE(files.RunFiles().empty());
}

} // namespace
} // namespace quillon
