// Where Settings.ini lives: beside the program, or in the user's configuration folder
// when the program is installed or its folder is not writable.
#include "platform/SettingsLocation.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(SettingsLocationTest, BesideTheProgramUnlessInstalledOrItsFolderIsReadOnly)
{
    const struct {
        SSettingsPlaces places;
        const char* szDir;
    } arrCases[] = {
        {{"/opt/quillon/", true, "/home/ann/cfg", "/home/ann", false}, "/opt/quillon/"},
        {{"/opt/quillon/", false, "/home/ann/cfg", "/home/ann", false}, "/home/ann/cfg/quillon/"},
        {{"/opt/quillon/", false, "/home/ann/cfg/", "/home/ann", false}, "/home/ann/cfg/quillon/"},
        {{"/opt/quillon/", false, "", "/home/ann", false}, "/home/ann/.config/quillon/"},
        {{"/opt/quillon/", false, "relative/cfg", "/home/ann", false}, "/home/ann/.config/quillon/"},
        {{"/opt/quillon/", false, "", "", false}, "/opt/quillon/"},
        // An installed copy run by root, whose folder is writable, still keeps the user's file.
        {{"/usr/libexec/quillon/", true, "/root/cfg", "/root", true}, "/root/cfg/quillon/"},
        {{"/usr/libexec/quillon/", true, "", "/root", true}, "/root/.config/quillon/"},
    };
    for (const auto& row : arrCases) {
        EXPECT_EQ(ChooseSettingsDir(row.places), row.szDir)
            << row.places.strAppDir << " " << row.places.strConfigHome;
    }
}

TEST(SettingsLocationTest, InstalledWhereTheProgramFolderLiesBelowAPrefix)
{
    const struct {
        const char* szAppDir;
        bool bInstalled;
    } arrCases[] = {
        {"/usr/libexec/quillon/", true},
        {"/usr/local/libexec/quillon/", true},
        {"/home/ann/.local/libexec/quillon/", true},
        {"/home/ann/src/quillon/build/bin/", false},
        {"/home/ann/libexec/quillon-old/", false},
        {"/home/ann/mylibexec/quillon/", false},
        {"libexec/quillon/", false},
    };
    for (const auto& row : arrCases) {
        EXPECT_EQ(IsInstalledProgramDir(row.szAppDir, "libexec/quillon"), row.bInstalled) << row.szAppDir;
    }
}

} // namespace
} // namespace quillon
