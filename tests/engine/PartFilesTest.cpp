// The names of part files, and a folder whose file system refuses locks.
#include "engine/run/PartFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace quillon::test {
namespace {

TEST(PartFilesTest, ANameTellsItsOutputHostAndRandomAndStaysWithinTheFileSystemsLimit)
{
    EXPECT_EQ(PartFileName("a.txt", "node-1", 0xff), ".a.txt.node-1.00000000000000ff.quillon-part");
    EXPECT_EQ(PartPathOfRange("/d/.a.txt.node-1.00000000000000ff.quillon-part", 12),
              "/d/.a.txt.node-1.00000000000000ff-12.quillon-part");

    const std::string host(64, 'h');
    for (const std::size_t nLength : {150u, 156u, 157u, 255u}) {
        SCOPED_TRACE(nLength);
        const std::string name(nLength, 'n');
        const std::string part = PartFileName(name, host, 1);
        EXPECT_LE(PartPathOfRange(part, 63).size(), 255u);
        const bool bWhole = part.starts_with("." + name + ".");
        EXPECT_EQ(bWhole, nLength <= 156u) << part;
        // A hash stands in for a long name, the same for the same name.
        EXPECT_EQ(PartFileName(name, host, 1), part);
        EXPECT_NE(PartFileName(name + "x", host, 1), part);
    }
}

int RefuseLocks(int, short)
{
    return ENOLCK;
}

// NFS mounted nolock: the part file is still written, nothing of other runs is removed, and the
// run is told once.
TEST(PartFilesTest, AFolderWithoutLocksKeepsEveryPartFileAndIsToldOnce)
{
    CTempDir dir;
    const std::string leftover = WriteWholeFile(dir.File(".a.txt.host.00000000000000aa.quillon-part"), "x");
    SetFileAge(leftover, 60);
    CPartFiles partFiles(RefuseLocks);
    SPlannedJob first = partFiles.PlanJob(dir.File("a.pdf"), dir.File("a.txt"));
    SPlannedJob second = partFiles.PlanJob(dir.File("b.pdf"), dir.File("b.txt"));

    EXPECT_TRUE(first.partFile.IsCreated());
    EXPECT_TRUE(first.partFile.IsUnlocked());
    EXPECT_EQ(first.job.strWritePath, first.partFile.Path());
    EXPECT_EQ(ReadWholeFile(leftover), "x");
    EXPECT_EQ(partFiles.TakeNoLocksFolder(), dir.Path());
    EXPECT_EQ(partFiles.TakeNoLocksFolder(), std::nullopt);
    EXPECT_TRUE(CommitPartFile(first.job, first.partFile));
    EXPECT_TRUE(std::filesystem::exists(dir.File("a.txt")));
    second.partFile.Discard();
    EXPECT_EQ(PartFilesIn(dir.Path()), std::vector<std::string>{leftover});
}

} // namespace
} // namespace quillon::test
