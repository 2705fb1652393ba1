// Where the desktop program keeps Settings.ini: beside its executable, as it always has, unless
// the copy is installed or its folder is not the user's to write; then in the user's
// configuration folder, so that the options survive a restart and removing the package removes
// every file it brought.
#pragma once

#include <string>

namespace quillon {

struct SSettingsPlaces {
    std::string strAppDir;       // the executable's folder, ending in '/'
    bool bAppDirWritable = true; // whether this user may create files there
    std::string strConfigHome;   // $XDG_CONFIG_HOME; used only when absolute
    std::string strHome;         // $HOME, or the user's home folder when it is not set
    bool bInstalled = false;     // the executable lies in the installed layout's program folder
};

// Whether appDir (ending in '/') is programDir ("libexec/quillon") below some prefix.
bool IsInstalledProgramDir(const std::string& appDir, const std::string& programDir);

// The folder for Settings.ini, ending in '/'; the app folder when no other can be named.
std::string ChooseSettingsDir(const SSettingsPlaces& places);

// The same for this process (its executable and environment); creates the configuration
// folder when it is the one chosen.
std::string GetSettingsDir();

} // namespace quillon
