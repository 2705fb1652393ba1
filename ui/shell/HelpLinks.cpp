/*
 * Reads the Help menu's links from the "Links" section of the settings file over the struct's
 * defaults. It also builds the mailto link for telling a friend, whose body embeds the home and
 * download pages.
 */
#include "ui/shell/HelpLinks.h"

#include "platform/IniFile.h"

namespace quillon {

namespace {

void ReadLink(const char* szKey, std::string& value, const CIniFile& settings)
{
    std::string text = settings.GetText("Links", szKey, "");
    // A value that is missing or written blank leaves the default in place, so the settings can
    // change a link but never clear it.
    if (!text.empty()) {
        value = std::move(text);
    }
}

} // namespace

SHelpLinks LoadHelpLinks(const CIniFile& settings)
{
    SHelpLinks links;
    ReadLink("Home Page", links.strHomePage, settings);
    ReadLink("Product Page", links.strProductPage, settings);
    ReadLink("Download Page", links.strDownloadPage, settings);
    ReadLink("Support Mail", links.strSupportMail, settings);
    return links;
}

std::string TellFriendUrl(const SHelpLinks& links)
{
    // Paragraph breaks are "%0A%0D", line feed first; the text is passed unescaped otherwise.
    return "mailto:?subject=Invitation from Brackwater - Quillon&Body="
           "Hello!%0A%0D"
           "Brackwater - Quillon from " +
           links.strHomePage +
           " is a excellent PDF to txt converter!%0A%0D"
           "Learn more by visiting%0A" +
           links.strHomePage + "%0A%0DTo download it right now click here%0A" + links.strDownloadPage +
           "%0A%0D[please type your text here]%0A%0D";
}

} // namespace quillon
