// The test program runs with a home of its own, never the user's.
#include "support/TestHome.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quillon::test {
namespace {

TEST(TestHomeTest, HomeAndXdgFoldersArePrivateFoldersUnderTheTemporaryFolder)
{
    const std::filesystem::path tempDir = std::filesystem::temp_directory_path();
    std::filesystem::path parent;
    for (const char* szVariable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                   "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        SCOPED_TRACE(szVariable);
        const char* szValue = std::getenv(szVariable);
        ASSERT_NE(szValue, nullptr);
        const std::filesystem::path folder(szValue);
        // equivalent compares the folders on disk rather than the spelling of their paths; each
        // folder sits two levels under the temporary folder.
        EXPECT_TRUE(std::filesystem::equivalent(folder.parent_path().parent_path(), tempDir));
        // The first variable fixes the shared parent, so all six must lie in the same CTempDir.
        if (parent.empty()) {
            parent = folder.parent_path();
        }
        EXPECT_EQ(folder.parent_path(), parent);
        struct stat st {};
        ASSERT_EQ(stat(szValue, &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask keeps only the permission bits, which must be exactly those CTestHome sets.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

} // namespace
} // namespace quillon::test
