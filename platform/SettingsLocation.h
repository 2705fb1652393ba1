// Where the desktop program keeps Settings.ini: beside its executable, as it always has,
// unless that folder is not the user's to write (an installed copy); then in the user's
// configuration folder, so that the options survive a restart.
#pragma once

#include <string>

namespace quillon {

struct SSettingsPlaces {
    std::string strAppDir;       // the executable's folder, ending in '/'
    bool bAppDirWritable = true; // whether this user may create files there
    std::string strConfigHome;   // $XDG_CONFIG_HOME; used only when absolute
    std::string strHome;         // $HOME
};

// The folder for Settings.ini, ending in '/'; the app folder when no other can be named.
std::string ChooseSettingsDir(const SSettingsPlaces& places);

// The same for this process (its executable and environment); creates the configuration
// folder when it is the one chosen.
std::string GetSettingsDir();

} // namespace quillon
