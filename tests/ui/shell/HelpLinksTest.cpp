// The Help menu's links: defaults, the "Links" section, and the invitation mail.
#include "ui/shell/HelpLinks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace quillon {
namespace {

// The temporary folder is new and empty, so the settings file does not exist and every link must
// come from the defaults.
TEST(HelpLinksTest, DefaultsLieUnderTheReservedDomain)
{
    QTemporaryDir dir;
    const SHelpLinks links =
        LoadHelpLinks(CIniFile(dir.filePath(QStringLiteral("Settings.ini")).toStdString()));
    EXPECT_EQ(links.strHomePage, "https://www.brackwater.example/");
    EXPECT_EQ(links.strProductPage, "https://www.brackwater.example/quillon/");
    EXPECT_EQ(links.strDownloadPage, "https://www.brackwater.example/quillon/download/");
    EXPECT_EQ(links.strSupportMail, "support@brackwater.example");
}

TEST(HelpLinksTest, LinksSectionOverridesEachKeyItSets)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("Settings.ini")).toStdString();
    // The section and key are written in other cases and with blanks around the equals sign, and
    // the test still expects them read. An empty value is given for the product page, and the
    // download page is not set at all.
    std::ofstream(path) << "[links]\nhome page = https://home.test/\nProduct Page=\n"
                           "Support Mail=help@home.test\n";
    const SHelpLinks links = LoadHelpLinks(CIniFile(path));
    EXPECT_EQ(links.strHomePage, "https://home.test/");
    EXPECT_EQ(links.strProductPage, "https://www.brackwater.example/quillon/"); // empty keeps the default
    EXPECT_EQ(links.strSupportMail, "help@home.test");
}

TEST(HelpLinksTest, TellFriendMailKeepsItsEscapesAndOrder)
{
    SHelpLinks links;
    links.strHomePage = "https://h.test/";
    links.strDownloadPage = "https://d.test/get";
    // The expected text pins every escape exactly, including line feed before carriage return in
    // each %0A%0D and the capital B of Body. The home page appears twice and the download page
    // once.
    EXPECT_EQ(TellFriendUrl(links),
              "mailto:?subject=Invitation from Brackwater - Quillon&Body=Hello!%0A%0D"
              "Brackwater - Quillon from https://h.test/ is a excellent PDF to txt converter!%0A%0D"
              "Learn more by visiting%0Ahttps://h.test/%0A%0DTo download it right now click here%0A"
              "https://d.test/get%0A%0D[please type your text here]%0A%0D");
}

} // namespace
} // namespace quillon
