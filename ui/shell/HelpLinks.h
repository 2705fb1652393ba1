// The web pages and the support address the Help menu and the About box open. They are
// settings: a "Links" section of Settings.ini overrides each default.
#pragma once

#include "platform/IniFile.h"

#include <string>

namespace quillon {

struct SHelpLinks {
    std::string strHomePage = "https://www.brackwater.example/";
    std::string strProductPage = "https://www.brackwater.example/quillon/";
    std::string strDownloadPage = "https://www.brackwater.example/quillon/download/";
    std::string strSupportMail = "support@brackwater.example";
};

// Keys "Home Page", "Product Page", "Download Page" and "Support Mail"; an empty or missing
// value keeps the default. Never written.
SHelpLinks LoadHelpLinks(const CIniFile& settings);

// The new mail of Help > Tell to Friend: no recipient, the invitation's subject and body.
std::string TellFriendUrl(const SHelpLinks& links);

} // namespace quillon
