#include "ui/shell/HelpLinks.h"

#include "platform/Profile.h"

namespace quillon {

namespace {

void ReadLink(const char* szKey, std::string& value, const std::string& settingsPath)
{
    std::string text = GetPrivateProfileString("Links", szKey, "", settingsPath);
    if (!text.empty()) {
        value = std::move(text);
    }
}

} // namespace

SHelpLinks LoadHelpLinks(const std::string& settingsPath)
{
    SHelpLinks links;
    ReadLink("Home Page", links.strHomePage, settingsPath);
    ReadLink("Product Page", links.strProductPage, settingsPath);
    ReadLink("Download Page", links.strDownloadPage, settingsPath);
    ReadLink("Support Mail", links.strSupportMail, settingsPath);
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
