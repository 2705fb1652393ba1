#include "platform/FileSystem.h"

#include "support/TempDir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quillon {
namespace {

using test::CTempDir;
using test::ReadFile;
using test::WriteFile;

TEST(FileSystemTest, TellsFilesFromFolders)
{
    CTempDir dir;
    WriteFile(dir.File("file"), "x");
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_symlink("file", dir.File("link-to-file"));
    std::filesystem::create_directory_symlink("folder", dir.File("link-to-folder"));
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
    for (const auto& row : rows) {
        SCOPED_TRACE(row.strPath);
        EXPECT_EQ(PathFileExists(row.strPath), row.bExists);
        EXPECT_EQ(IsDirectory(row.strPath), row.bFolder);
    }
}

TEST(FileSystemTest, DeletesFilesButNeverFolders)
{
    CTempDir dir;
    WriteFile(dir.File("file"), "x");
    WriteFile(dir.File("target"), "kept");
    std::filesystem::create_symlink("target", dir.File("link"));
    std::filesystem::create_directory(dir.File("empty-folder"));
    EXPECT_TRUE(DeleteFile(dir.File("file")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("file")));
    EXPECT_FALSE(DeleteFile(dir.File("file")));
    EXPECT_TRUE(DeleteFile(dir.File("link")));
    EXPECT_EQ(ReadFile(dir.File("target")), "kept");
    EXPECT_FALSE(DeleteFile(dir.File("empty-folder")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("empty-folder")));
}

TEST(FileSystemTest, MakesEveryMissingFolder)
{
    CTempDir dir;
    WriteFile(dir.File("file"), "x");
    std::filesystem::create_directory(dir.File("exists"));
    const struct {
        std::string strPath;
        bool bResult;
    } rows[] = {
        {dir.File("a/b/c"), true}, {dir.File("d/e/"), true},        {dir.File("exists"), true},
        {dir.File("file"), false}, {dir.File("file/below"), false}, {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.strPath);
        EXPECT_EQ(MakeSureDirectoryPathExists(row.strPath), row.bResult);
        EXPECT_EQ(std::filesystem::is_directory(row.strPath), row.bResult);
    }
}

TEST(FileSystemTest, ExecutableDirHoldsTheRunningProgram)
{
    const std::string strDir = GetExecutableDir();
    ASSERT_FALSE(strDir.empty());
    EXPECT_EQ(strDir.front(), '/');
    EXPECT_EQ(strDir.back(), '/');
    struct stat self {};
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
