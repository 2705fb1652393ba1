// Where Settings.ini lives: beside the program, or in the user's configuration folder
// when the program's folder is not writable.
#include "platform/SettingsLocation.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(SettingsLocationTest, BesideTheProgramUnlessItsFolderIsReadOnly)
{
    const struct {
        SSettingsPlaces places;
        const char* szDir;
    } arrCases[] = {
        {{"/opt/quillon/", true, "/home/ann/cfg", "/home/ann"}, "/opt/quillon/"},
        {{"/opt/quillon/", false, "/home/ann/cfg", "/home/ann"}, "/home/ann/cfg/quillon/"},
        {{"/opt/quillon/", false, "/home/ann/cfg/", "/home/ann"}, "/home/ann/cfg/quillon/"},
        {{"/opt/quillon/", false, "", "/home/ann"}, "/home/ann/.config/quillon/"},
        {{"/opt/quillon/", false, "relative/cfg", "/home/ann"}, "/home/ann/.config/quillon/"},
        {{"/opt/quillon/", false, "", ""}, "/opt/quillon/"},
    };
    for (const auto& row : arrCases) {
        EXPECT_EQ(ChooseSettingsDir(row.places), row.szDir) << row.places.strConfigHome;
    }
}

} // namespace
} // namespace quillon
