/*
 * Checks CFilePathInfo, which takes one path string apart into folder, title, extension and file
 * name, and reads the named file's size, times and long path from the file system. The parts are
 * checked as plain text against a table that includes quotes around the whole path. The facts are
 * checked on real files made in a temporary folder, with times set through utimensat and the
 * working folder moved for relative names. A missing file has size 0, no times and an empty long
 * path.
 */
#include "platform/FilePathInfo.h"

#include "support/TempDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

namespace quillon {
namespace {

using test::CTempDir;
using test::CWorkingDirGuard;
using test::ReadWholeFile;
using test::WriteWholeFile;

// szFullPath is the path with one surrounding pair of quotes removed, the name the file facts are
// read from.
struct SPartsRow {
    const char* szCase;
    const char* szPath;
    const char* szFolder;
    const char* szTitle;
    const char* szExtension;
    const char* szFileName;
    const char* szFullPath; // the file the facts are read from
};

// The split is at the last dot of the name: "a.tar.pdf" gives "a.tar" and ".pdf". A name whose
// only dot is its first character, as in "/docs/.pdf", gives empty title, extension and file name.
// Only a matching pair of quotes is removed, so "\"\"" empties everything while a lone or unclosed
// quote stays in the text.
const SPartsRow kPartsRows[] = {
    {"upper-case extension", "/docs/a.PDF", "/docs/", "a", ".PDF", "a.PDF", "/docs/a.PDF"},
    {"quoted", "\"/docs/a.PDF\"", "/docs/", "a", ".PDF", "a.PDF", "/docs/a.PDF"},
    {"two dots", "a.tar.pdf", "", "a.tar", ".pdf", "a.tar.pdf", "a.tar.pdf"},
    {"name is only an extension", "/docs/.pdf", "/docs/", "", "", "", "/docs/.pdf"},
    {"name ends in a dot", "/docs/file.", "/docs/", "file", "", "file", "/docs/file."},
    {"folder only", "/docs/", "/docs/", "", "", "", "/docs/"},
    {"bare name", "a.pdf", "", "a", ".pdf", "a.pdf", "a.pdf"},
    {"no extension", "/x/README", "/x/", "README", "", "README", "/x/README"},
    {"dot only in the folder", "/v1.2/notes", "/v1.2/", "notes", "", "notes", "/v1.2/notes"},
    {"folder ends in a dot", "/a./b.pdf", "/a./", "b", ".pdf", "b.pdf", "/a./b.pdf"},
    {"backslash is a name character", "dir\\a.pdf", "", "dir\\a", ".pdf", "dir\\a.pdf", "dir\\a.pdf"},
    {"no drive prefix", "C:/x.pdf", "C:/", "x", ".pdf", "x.pdf", "C:/x.pdf"},
    {"root", "/", "/", "", "", "", "/"},
    {"empty", "", "", "", "", "", ""},
    {"two quotes only", "\"\"", "", "", "", "", ""},
    {"a lone quote is kept", "\"", "", "\"", "", "\"", "\""},
    {"opening quote without closing one", "\"/d/a.pdf", "\"/d/", "a", ".pdf", "a.pdf", "\"/d/a.pdf"},
};

// GetPathText must return the input unchanged, quotes included, while the other getters work on
// the unquoted text.
TEST(FilePathInfoTest, TakesPathsApart)
{
    for (const SPartsRow& row : kPartsRows) {
        SCOPED_TRACE(row.szCase);
        const CFilePathInfo info(row.szPath);
        EXPECT_EQ(info.GetPathText(), row.szPath);
        EXPECT_EQ(info.GetFolder(), row.szFolder);
        EXPECT_EQ(info.GetTitle(), row.szTitle);
        EXPECT_EQ(info.GetExtension(), row.szExtension);
        EXPECT_EQ(info.GetFileName(), row.szFileName);
        EXPECT_EQ(info.GetFullPath(), row.szFullPath);
    }
}

TEST(FilePathInfoTest, SparseFileOfFiveGibibytesHasItsExactSize)
{
    CTempDir dir;
    const std::string path = dir.File("big.pdf");
    const int nFd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(nFd, 0);
    // 5 × 1024 × 1024 × 1024 = 5368709120 bytes, more than 32 bits can hold. ftruncate extends the
    // file without writing data.
    const std::uint64_t nSize = 5ULL * 1024 * 1024 * 1024;
    const int nResult = ftruncate(nFd, static_cast<off_t>(nSize));
    close(nFd);
    ASSERT_EQ(nResult, 0);
    EXPECT_EQ(CFilePathInfo(path).GetSize(), nSize);
}

TEST(FilePathInfoTest, SizeIsReadAnewOnEveryCall)
{
    CTempDir dir;
    const std::string path = WriteWholeFile(dir.File("grow.pdf"), "abc");
    // The object is made once, before the rewrite, so reading 1000 afterwards shows the size is
    // not cached.
    const CFilePathInfo info(path);
    EXPECT_EQ(info.GetSize(), 3u);
    WriteWholeFile(path, std::string(1000, 'x'));
    EXPECT_EQ(info.GetSize(), 1000u);
}

TEST(FilePathInfoTest, MissingFileHasNoFacts)
{
    CTempDir dir;
    const CFilePathInfo info(dir.File("absent.pdf"));
    EXPECT_EQ(info.GetSize(), 0u);
    EXPECT_FALSE(info.GetTime(CFilePathInfo::TimeCreation).has_value());
    EXPECT_FALSE(info.GetTime(CFilePathInfo::TimeLastAccess).has_value());
    EXPECT_FALSE(info.GetTime(CFilePathInfo::TimeLastWrite).has_value());
    EXPECT_EQ(info.GetLongPath(), "");
}

// Each field is compared with localtime_r of the expected time, so the check holds in any time
// zone.
void ExpectLocalTime(const std::optional<std::tm>& actual, std::time_t nExpected)
{
    ASSERT_TRUE(actual.has_value());
    std::tm expected{};
    ASSERT_NE(localtime_r(&nExpected, &expected), nullptr);
    EXPECT_EQ(actual->tm_year, expected.tm_year);
    EXPECT_EQ(actual->tm_mon, expected.tm_mon);
    EXPECT_EQ(actual->tm_mday, expected.tm_mday);
    EXPECT_EQ(actual->tm_hour, expected.tm_hour);
    EXPECT_EQ(actual->tm_min, expected.tm_min);
    EXPECT_EQ(actual->tm_sec, expected.tm_sec);
}

void SetTimes(const std::string& path, std::time_t nAccess, std::time_t nWrite)
{
    // Index 0 is the access time and index 1 the modification time, with 0 nanoseconds. Flag 0
    // follows links.
    const timespec times[2] = {{nAccess, 0}, {nWrite, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Whether this file system reports birth times decides which creation time to expect.
bool HasBirthTime(const std::string& path)
{
    // The STATX_BTIME bit in stx_mask says whether the file system filled in the birth time.
    struct statx facts {};
    return statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BTIME, &facts) == 0 &&
           (facts.stx_mask & STATX_BTIME) != 0;
}

TEST(FilePathInfoTest, TimesAreTheFilesTimesInLocalTime)
{
    CTempDir dir;
    // nBefore and nAfter bracket the file's creation, in whole seconds.
    const std::time_t nBefore = std::time(nullptr);
    const std::string path = WriteWholeFile(dir.File("t.pdf"), "x");
    const std::time_t nAfter = std::time(nullptr);
    const std::time_t nAccess = 981173106;
    const std::time_t nWrite = 1000000000;
    SetTimes(path, nAccess, nWrite);
    const CFilePathInfo info(path);
    ExpectLocalTime(info.GetTime(CFilePathInfo::TimeLastAccess), nAccess);
    ExpectLocalTime(info.GetTime(CFilePathInfo::TimeLastWrite), nWrite);
    std::optional<std::tm> creation = info.GetTime(CFilePathInfo::TimeCreation);
    ASSERT_TRUE(creation.has_value());
    // Without a birth time, the creation time is expected to equal the write time set above.
    if (!HasBirthTime(path)) {
        ExpectLocalTime(creation, nWrite);
        return;
    }
    // mktime turns the local tm back into a time_t for the range check against the bracket.
    const std::time_t nCreated = mktime(&*creation);
    EXPECT_GE(nCreated, nBefore);
    EXPECT_LE(nCreated, nAfter);
}

TEST(FilePathInfoTest, AllZeroTimeCountsAsNone)
{
    CTempDir dir;
    const std::string path = WriteWholeFile(dir.File("epoch.pdf"), "x");
    // A write time of 0 must read as no value, while the access time on the same file still reads.
    SetTimes(path, 1000000000, 0);
    const CFilePathInfo info(path);
    EXPECT_FALSE(info.GetTime(CFilePathInfo::TimeLastWrite).has_value());
    EXPECT_TRUE(info.GetTime(CFilePathInfo::TimeLastAccess).has_value());
}

TEST(FilePathInfoTest, LongPathOfAnAbsolutePathIsNormalised)
{
    CTempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    WriteWholeFile(dir.File("a.pdf"), "x");
    // Both "sub/../a.pdf" and "./a.pdf" reduce to dir/a.pdf. The quoted form loses its quotes.
    EXPECT_EQ(CFilePathInfo(dir.File("sub/../a.pdf")).GetLongPath(), dir.File("a.pdf"));
    EXPECT_EQ(CFilePathInfo(dir.File("./a.pdf")).GetLongPath(), dir.File("a.pdf"));
    const std::string strQuoted = std::string("\"").append(dir.File("a.pdf")).append("\"");
    EXPECT_EQ(CFilePathInfo(strQuoted).GetLongPath(), dir.File("a.pdf"));
}

TEST(FilePathInfoTest, LongPathKeepsADotDotThatFollowsALink)
{
    CTempDir dir;
    std::filesystem::create_directories(dir.File("real/inner"));
    WriteWholeFile(dir.File("real/x.pdf"), "through the link");
    std::filesystem::create_directory_symlink("real/inner", dir.File("link"));
    // link/.. is real/, not the folder that holds the link.
    const std::string strLong = CFilePathInfo(dir.File("link/../x.pdf")).GetLongPath();
    // Reducing the text alone would give dir/x.pdf, which does not exist. The long path keeps
    // "..", and reading it proves it reaches real/x.pdf through the link.
    EXPECT_EQ(strLong, dir.File("link/../x.pdf"));
    EXPECT_EQ(ReadWholeFile(strLong), "through the link");
}

// The facts come from the file named, even where the name's parts lose a dot.
TEST(FilePathInfoTest, FactsOfNamesWithoutATitleOrEndingInADot)
{
    CTempDir dir;
    std::filesystem::create_directory(dir.File("a."));
    // "a./b.pdf" lives in the folder "a." made above, where the name's parts lose a dot but the
    // file must still be found.
    for (const char* szName : {"file.", "a./b.pdf", ".pdf"}) {
        SCOPED_TRACE(szName);
        const std::string path = WriteWholeFile(dir.File(szName), "12345");
        const CFilePathInfo info(path);
        EXPECT_EQ(info.GetSize(), 5u);
        EXPECT_TRUE(info.GetTime(CFilePathInfo::TimeLastWrite).has_value());
        EXPECT_EQ(info.GetLongPath(), path);
    }
    // A trailing "/." collapses to the folder followed by its slash.
    EXPECT_EQ(CFilePathInfo(dir.File("a./.")).GetLongPath(), dir.File("a./"));
}

TEST(FilePathInfoTest, LongPathOfARelativeNameStartsAtTheWorkingFolder)
{
    CTempDir dir;
    WriteWholeFile(dir.File("rel.pdf"), "x");
    std::filesystem::create_directory(dir.File("sub"));
    std::filesystem::create_symlink("rel.pdf", dir.File("link.pdf"));
    const CWorkingDirGuard guard(dir.Path());
    // The expected paths are built from the working folder as the system reports it, not from
    // dir.Path().
    const std::string strCwd = std::filesystem::current_path().string();

    const struct {
        const char* szPath;
        std::string strExpected;
    } rows[] = {
        {"rel.pdf", strCwd + "/rel.pdf"},
        {"./sub/../rel.pdf", strCwd + "/rel.pdf"},
        {"link.pdf", strCwd + "/link.pdf"}, // the link itself, not where it leads
        {"missing.pdf", ""},
    };
    // A relative name gets the working folder in front. "./" and "sub/.." are reduced, a link
    // stays unresolved, and a missing file gives empty text.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szPath);
        EXPECT_EQ(CFilePathInfo(row.szPath).GetLongPath(), row.strExpected);
    }
}

} // namespace
} // namespace quillon
