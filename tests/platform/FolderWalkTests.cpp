/*
 * Tests WalkPdfFiles, which reports each PDF file under a folder through a callback, on folders
 * built in a CTempDir. Walk collects the reported paths and ends a looping walk by throwing once
 * it passes kRunaway paths. ReaddirNames reads the raw directory order, so a test can show that it
 * differs from the walk's order. InFolder turns bare names into full paths to compare against. The
 * tests cover natural order, files before subfolders, the extension rule, links, path joining, bad
 * start paths, unreadable folders and the stop flag.
 */
#include "platform/FolderWalk.h"

#include "support/TempDir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillon {
namespace {

using test::CTempDir;
using test::WriteWholeFile;

std::vector<std::string> Walk(const std::string& folder)
{
    // A walk caught in a loop would never end; stopping it turns a hang into a failure.
    constexpr std::size_t kRunaway = 1000;
    std::vector<std::string> arrFound;
    // EXPECT_NO_THROW also catches the runaway exception; it records a failure, and the paths
    // found up to then are still returned.
    EXPECT_NO_THROW(WalkPdfFiles(folder, [&arrFound](const std::string& path) {
        arrFound.push_back(path);
        if (arrFound.size() > kRunaway) {
            throw std::runtime_error("the walk does not end");
        }
    }));
    return arrFound;
}

std::vector<std::string> Sorted(std::vector<std::string> arr)
{
    std::sort(arr.begin(), arr.end());
    return arr;
}

// Lists entry names in the order readdir gives them, skipping "." and ".."; if the folder cannot
// be opened, it records a failure and returns an empty list.
std::vector<std::string> ReaddirNames(const std::string& folder)
{
    std::vector<std::string> arrNames;
    DIR* pDir = opendir(folder.c_str());
    EXPECT_NE(pDir, nullptr) << folder;
    while (pDir != nullptr) {
        const dirent* pEntry = readdir(pDir);
        if (pEntry == nullptr) {
            // closedir runs once, when readdir runs out of entries, and break then leaves the
            // loop.
            closedir(pDir);
            break;
        }
        const std::string name = pEntry->d_name;
        if (name != "." && name != "..") {
            arrNames.push_back(name);
        }
    }
    return arrNames;
}

// Maps each name through dir.File and keeps the order, so an expected list can be compared with
// the full paths the walk reports.
std::vector<std::string> InFolder(const CTempDir& dir, const std::vector<std::string>& arrNames)
{
    std::vector<std::string> arrPaths;
    for (const std::string& name : arrNames) {
        arrPaths.push_back(dir.File(name));
    }
    return arrPaths;
}

TEST(FolderWalkTest, ListsAFolderInNaturalOrderWhateverTheDirectoryOrder)
{
    // Expected natural order: "B" before "a" shows letters compare case-sensitively by byte; digit
    // runs compare by value, so file9 comes before file10 and file100; file01 and file1 sit
    // together ahead of file2; file_0 comes after every name that continues with a digit.
    const std::vector<std::string> arrExpected = {
        "B.pdf",     "a.pdf",      "file01.pdf", "file1.pdf",   "file2.pdf",
        "file9.pdf", "file10.pdf", "file11.pdf", "file100.pdf", "file_0.pdf",
    };
    CTempDir dir;
    // Created out of order; ext4's and tmpfs's directory orders differ from this one and from the result.
    for (const std::size_t i : {4, 9, 0, 7, 2, 5, 8, 1, 6, 3}) {
        WriteWholeFile(dir.File(arrExpected[i]), "x");
    }
    // This check confirms that readdir's order differs from the expected one; if they matched, a
    // walk that never sorted would still pass.
    EXPECT_NE(ReaddirNames(dir.Path()), arrExpected) << "this folder cannot show the fault";
    EXPECT_EQ(Walk(dir.Path()), InFolder(dir, arrExpected));
}

TEST(FolderWalkTest, ListsAFoldersFilesBeforeItsSubfoldersEachInNaturalOrder)
{
    CTempDir dir;
    // a.pdf is made a folder, so it is searched despite its name; k9 and k10 check natural order
    // among folders, and m/empty must add nothing.
    const std::vector<std::string> folders = {"m",   "m/deep", "m/empty", "b",  "k",
                                              "k10", "k9",     "a.pdf",   "m/0"};
    const std::vector<std::string> pdfs = {
        "z.pdf",     "m/m1.pdf", "m/deep/d.PDF", "m/m2.Pdf",     "b/b.pdf",     "c.pdf",     "k/k1.pdf",
        "k10/k.pdf", "k9/k.pdf", "q.pdf",        "m/deep/e.pdf", "a.pdf/a.pdf", "m/0/x.pdf", "m/m10.pdf"};
    for (const std::string& folder : folders) {
        std::filesystem::create_directories(dir.File(folder));
    }
    for (const std::string& pdf : pdfs) {
        WriteWholeFile(dir.File(pdf), "%PDF-1.4\n");
    }
    // A .txt file and a file with no extension must be left out.
    WriteWholeFile(dir.File("note.txt"), "x");
    WriteWholeFile(dir.File("m/deep/readme"), "x");

    // In each folder, its own PDF files come first in natural order; then each subfolder follows
    // in natural order and is listed fully before the next one. The extension's case does not
    // matter (.PDF, .Pdf).
    const std::vector<std::string> arrExpected = {
        "c.pdf",     "q.pdf",    "z.pdf",    "a.pdf/a.pdf", "b/b.pdf",   "k/k1.pdf",     "k9/k.pdf",
        "k10/k.pdf", "m/m1.pdf", "m/m2.Pdf", "m/m10.pdf",   "m/0/x.pdf", "m/deep/d.PDF", "m/deep/e.pdf",
    };
    EXPECT_EQ(Walk(dir.Path()), InFolder(dir, arrExpected));
}

TEST(FolderWalkTest, ChoosesNamesByTheTextFromTheLastDot)
{
    const struct {
        const char* szName;
        bool bCandidate;
    } rows[] = {
        {"a.pdf", true},  {"b.PDF", true},      {"c.Pdf", true},  {".pdf", true},    {".hidden.pdf", true},
        {"a..pdf", true}, {"x.pdf.txt", false}, {"mypdf", false}, {"pdf", false},    {"a.pdf.", false},
        {"a.pd", false},  {"a.pdfx", false},    {"a pdf", false}, {"a.p df", false},
    };
    CTempDir dir;
    std::vector<std::string> arrExpected;
    // The rows give the rule: the text from the last dot must be ".pdf" in any case. So a name
    // that is only ".pdf", a hidden file and a double dot all count, while text after ".pdf", no
    // dot at all, or a trailing dot does not.
    for (const auto& row : rows) {
        WriteWholeFile(dir.File(row.szName), "x");
        if (row.bCandidate) {
            arrExpected.push_back(dir.File(row.szName));
        }
    }
    // A folder is searched, never reported, whatever its name.
    std::filesystem::create_directory(dir.File("folder.pdf"));
    WriteWholeFile(dir.File("folder.pdf/inner.pdf"), "x");
    arrExpected.push_back(dir.File("folder.pdf/inner.pdf"));
    // Both sides are sorted; order is tested elsewhere, and here only which names are chosen
    // matters.
    EXPECT_EQ(Sorted(Walk(dir.Path())), Sorted(arrExpected));
}

TEST(FolderWalkTest, FollowsLinksToFilesButNotToFolders)
{
    CTempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    WriteWholeFile(dir.File("real/r.pdf"), "x");
    // real/up leads back to the temp folder and self leads to itself, so following either would
    // loop; Walk's runaway limit turns such a loop into a failure.
    std::filesystem::create_directory_symlink("..", dir.File("real/up"));
    std::filesystem::create_directory_symlink(".", dir.File("self"));
    // todir.pdf is a link to a folder with a PDF-like name; it is neither followed nor reported.
    std::filesystem::create_directory_symlink("real", dir.File("todir.pdf"));
    std::filesystem::create_symlink("real/r.pdf", dir.File("tofile.pdf"));
    // A dangling link named .pdf is not reported, while tofile.pdf, a link to a file, is reported
    // under the link's own path.
    std::filesystem::create_symlink("missing.pdf", dir.File("dangling.pdf"));

    const std::vector<std::string> arrExpected = {dir.File("real/r.pdf"), dir.File("tofile.pdf")};
    EXPECT_EQ(Sorted(Walk(dir.Path())), Sorted(arrExpected));
}

TEST(FolderWalkTest, JoinsPathsWithOneSlash)
{
    CTempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    WriteWholeFile(dir.File("sub/a.pdf"), "x");
    std::string strNoSlash = dir.Path();
    // Without the trailing slash, the walk must still join folder and name with exactly one slash.
    strNoSlash.pop_back();
    const std::vector<std::string> arrExpected = {dir.File("sub/a.pdf")};
    EXPECT_EQ(Walk(dir.Path()), arrExpected);
    EXPECT_EQ(Walk(strNoSlash), arrExpected);
}

TEST(FolderWalkTest, MissingFolderOrAFileGivesNothing)
{
    CTempDir dir;
    WriteWholeFile(dir.File("a.pdf"), "x");
    // A missing path, a regular file named .pdf and the empty string each yield no paths and no
    // exception.
    for (const std::string& path : {dir.File("missing"), dir.File("a.pdf"), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Walk(path).empty());
    }
}

TEST(FolderWalkTest, PassesOverUnreadableFolders)
{
    // The superuser can read any folder whatever its mode, so locking it would show nothing.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not restrict the superuser";
    }
    CTempDir dir;
    std::filesystem::create_directories(dir.File("open"));
    std::filesystem::create_directories(dir.File("locked/inner"));
    WriteWholeFile(dir.File("open/a.pdf"), "x");
    WriteWholeFile(dir.File("locked/b.pdf"), "x");
    WriteWholeFile(dir.File("c.pdf"), "x");
    // Mode 0 makes locked unreadable; its b.pdf must be missed while the rest of the walk carries
    // on.
    ASSERT_EQ(chmod(dir.File("locked").c_str(), 0), 0);
    const std::vector<std::string> arrExpected = {dir.File("c.pdf"), dir.File("open/a.pdf")};
    EXPECT_EQ(Sorted(Walk(dir.Path())), arrExpected);
}

// Import Directory's walk runs on a thread of its own and is stopped by Cancel: no file is
// reported once the flag is set, in the folder or below it.
TEST(FolderWalkTest, StopsOnceTheFlagIsSet)
{
    CTempDir dir;
    std::filesystem::create_directories(dir.File("sub"));
    for (const char* szName : {"a.pdf", "b.pdf", "c.pdf", "sub/d.pdf"}) {
        WriteWholeFile(dir.File(szName), "x");
    }
    // With nStopAfter 0 the flag is set before the walk starts, so nothing may be reported.
    // Otherwise the callback sets the flag once nStopAfter paths have come, and the count must
    // stop there, though four files exist, one of them in a subfolder.
    for (const std::size_t nStopAfter : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(nStopAfter);
        std::atomic<bool> bStop{nStopAfter == 0};
        std::vector<std::string> arrFound;
        WalkPdfFiles(
            dir.Path(),
            [&](const std::string& path) {
                arrFound.push_back(path);
                // bStop is also the walk's third argument, so the walk must see this write before
                // it makes its next report.
                bStop = arrFound.size() >= nStopAfter;
            },
            bStop);
        EXPECT_EQ(arrFound.size(), nStopAfter);
    }
}

} // namespace
} // namespace quillon
