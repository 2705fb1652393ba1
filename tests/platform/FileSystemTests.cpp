/*
 * Tests the path helpers of the platform layer against a real temporary folder: existence and
 * folder checks, file removal, creating a chain of folders, absolute paths and the executable's
 * folder. Each test builds its files, links and folders in a CTempDir and then checks the helper's
 * answer against std::filesystem or stat, so the expected results come from the file system
 * itself. Table-driven tests wrap each row in SCOPED_TRACE, so a failure names its path. The
 * absolute-path test changes the working directory through CWorkingDirGuard, which stays alive for
 * every relative row.
 */
#include "platform/FileSystem.h"

#include "support/TempDir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quillon {
namespace {

using test::CTempDir;
using test::CWorkingDirGuard;
using test::ReadWholeFile;
using test::WriteWholeFile;

TEST(FileSystemTest, TellsFilesFromFolders)
{
    CTempDir dir;
    WriteWholeFile(dir.File("file"), "x");
    std::filesystem::create_directory(dir.File("folder"));
    // Link targets are relative, so they resolve against the link's own folder: "file" here means
    // dir/file, not a file in the working directory.
    std::filesystem::create_symlink("file", dir.File("link-to-file"));
    std::filesystem::create_directory_symlink("folder", dir.File("link-to-folder"));
    // The dangling link points at nothing; the rows expect it to read as missing and not a folder,
    // so both helpers answer for where a link leads, not for the link itself.
    std::filesystem::create_symlink("nothing", dir.File("dangling"));
    const struct {
        std::string strPath;
        bool bExists;
        bool bFolder;
    } rows[] = {
        {dir.File("file"), true, false},
        {dir.File("folder"), true, true},
        {dir.File("folder/"), true, true},
        {dir.File("link-to-file"), true, false},
        {dir.File("link-to-folder"), true, true},
        {dir.File("dangling"), false, false},
        {dir.File("missing"), false, false},
        {dir.File("file/below"), false, false},
        {"", false, false},
    };
    // Beyond plain entries, the rows cover a trailing slash, links to each kind, a dangling link,
    // a path below a regular file and the empty path; the last four must read as neither existing
    // nor a folder.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.strPath);
        EXPECT_EQ(PathExists(row.strPath), row.bExists);
        EXPECT_EQ(IsDirectory(row.strPath), row.bFolder);
    }
}

TEST(FileSystemTest, DeletesFilesButNeverFolders)
{
    CTempDir dir;
    WriteWholeFile(dir.File("file"), "x");
    WriteWholeFile(dir.File("target"), "kept");
    std::filesystem::create_symlink("target", dir.File("link"));
    std::filesystem::create_directory(dir.File("empty-folder"));
    EXPECT_TRUE(RemoveFile(dir.File("file")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("file")));
    // RemoveFile returns true only when something was removed, so a second call on the same path
    // gives false.
    EXPECT_FALSE(RemoveFile(dir.File("file")));
    // Removing a link deletes the link and not its target, as the target's unchanged contents
    // show.
    EXPECT_TRUE(RemoveFile(dir.File("link")));
    EXPECT_EQ(ReadWholeFile(dir.File("target")), "kept");
    // Folders are refused even when empty, and they stay in place.
    EXPECT_FALSE(RemoveFile(dir.File("empty-folder")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("empty-folder")));
}

TEST(FileSystemTest, MakesEveryMissingFolder)
{
    CTempDir dir;
    WriteWholeFile(dir.File("file"), "x");
    std::filesystem::create_directory(dir.File("exists"));
    const struct {
        std::string strPath;
        bool bResult;
        std::errc eReason; // when it fails
    } rows[] = {
        {dir.File("a/b/c"), true, {}},
        {dir.File("d/e/"), true, {}},
        {dir.File("exists"), true, {}},
        {dir.File("file"), false, std::errc::not_a_directory},
        {dir.File("file/below"), false, std::errc::not_a_directory},
        {"", false, std::errc::not_a_directory},
    };
    // Each row is checked three ways: the return value, whether a folder now exists on disk, and
    // the error code. An existing folder counts as success, while an existing file, a path below a
    // file and the empty path all fail with not_a_directory.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.strPath);
        std::error_code ec;
        EXPECT_EQ(CreateFolderPath(row.strPath, &ec), row.bResult);
        EXPECT_EQ(std::filesystem::is_directory(row.strPath), row.bResult);
        // ec must stay clear on success; on failure it must carry the row's reason, and message()
        // prints the actual error text when the two differ.
        EXPECT_EQ(ec, row.bResult ? std::error_code() : std::make_error_code(row.eReason)) << ec.message();
    }
}

// Whether two paths lead to the same file.
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat stA {};
    struct stat stB {};
    // Device and inode numbers name a file whatever the spelling of its path; stat follows links,
    // and a failed stat on either side gives false.
    return stat(a.c_str(), &stA) == 0 && stat(b.c_str(), &stB) == 0 && stA.st_dev == stB.st_dev &&
           stA.st_ino == stB.st_ino;
}

TEST(FileSystemTest, AbsolutePathNamesTheSameFile)
{
    CTempDir dir;
    std::filesystem::create_directories(dir.File("real/inner"));
    std::filesystem::create_directory(dir.File("a."));
    WriteWholeFile(dir.File("real/x.pdf"), "right");
    WriteWholeFile(dir.File("x.pdf"), "wrong");
    WriteWholeFile(dir.File("file."), "dot");
    // link leads to real/inner, so on disk link/.. is real, while collapsing the text would give
    // the temp folder itself, where the decoy x.pdf holding "wrong" lies.
    std::filesystem::create_directory_symlink("real/inner", dir.File("link"));
    const CWorkingDirGuard guard(dir.Path());
    const std::string strCwd = std::filesystem::current_path().string();
    const std::string& strDir = dir.Path();

    // The rows give the rule: "." segments and doubled slashes go, and "name/.." collapses only
    // when name is a real folder, not a link, a missing name or a file. A final "." or ".." leaves
    // a trailing slash, "file." is an ordinary name, relative paths are joined to the working
    // directory, and ".." at the root stays at the root.
    const struct {
        std::string strPath;
        std::string strExpected;
    } rows[] = {
        {strDir + "real/x.pdf", strDir + "real/x.pdf"},
        {strDir + "real//./x.pdf", strDir + "real/x.pdf"},
        {strDir + "real/inner/../x.pdf", strDir + "real/x.pdf"},
        // A link's ".." is the parent of where it leads, which only the file system knows.
        {strDir + "link/../x.pdf", strDir + "link/../x.pdf"},
        {strDir + "link/../inner/../x.pdf", strDir + "link/../x.pdf"},
        {strDir + "link/../../x.pdf", strDir + "link/../../x.pdf"},
        {strDir + "missing/../x.pdf", strDir + "missing/../x.pdf"},
        {strDir + "x.pdf/../x.pdf", strDir + "x.pdf/../x.pdf"},
        {strDir + "file.", strDir + "file."},
        {strDir + "a./.", strDir + "a./"},
        {strDir + "real/inner/..", strDir + "real/"},
        {strDir + "real/", strDir + "real/"},
        {"real/inner/../x.pdf", strCwd + "/real/x.pdf"},
        {"./link/../x.pdf", strCwd + "/link/../x.pdf"},
        {"/..", "/"},
        {"/../tmp", "/tmp"},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.strPath);
        const std::string strAbsolute = MakeAbsolutePath(row.strPath);
        EXPECT_EQ(strAbsolute, row.strExpected);
        // Only existing paths go through stat; SameFile shows the new spelling reaches the same
        // inode as the old one.
        if (PathExists(row.strPath)) {
            EXPECT_TRUE(SameFile(strAbsolute, row.strPath));
        }
    }
    // Reading through the result shows the kept link/.. reaches real/x.pdf ("right") and not the
    // decoy in the temp folder.
    EXPECT_EQ(ReadWholeFile(MakeAbsolutePath("link/../x.pdf")), "right");
}

TEST(FileSystemTest, ExecutableDirHoldsTheRunningProgram)
{
    const std::string strDir = GetExecutableDir();
    ASSERT_FALSE(strDir.empty());
    // The result must be absolute and end in a slash, so a file name can be appended to it
    // directly.
    EXPECT_EQ(strDir.front(), '/');
    EXPECT_EQ(strDir.back(), '/');
    struct stat self {};
    // On Linux /proc/self/exe refers to the running binary; its device and inode are then looked
    // for among the folder's entries, so the check holds however the folder's path is spelled.
    ASSERT_EQ(stat("/proc/self/exe", &self), 0);
    bool bFound = false;
    for (const auto& entry : std::filesystem::directory_iterator(strDir)) {
        struct stat st {};
        if (stat(entry.path().c_str(), &st) == 0 && st.st_ino == self.st_ino && st.st_dev == self.st_dev) {
            bFound = true;
        }
    }
    EXPECT_TRUE(bFound);
}

} // namespace
} // namespace quillon
