/*
 * Decides where Settings.ini lives. GetSettingsDir gathers the executable's folder, whether it is
 * writable, XDG_CONFIG_HOME and HOME into an SSettingsPlaces record, falling back to the password
 * database for HOME. ChooseSettingsDir then picks the folder from that record alone, so the choice
 * can be tested without touching the environment.
 */
#include "platform/SettingsLocation.h"

#include "platform/FileSystem.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quillon {

bool IsInstalledProgramDir(const std::string& appDir, const std::string& programDir)
{
    // The leading '/' makes the match start at a folder boundary: with "libexec/quillon",
    // "/usr/libexec/quillon/" matches but "/usr/mylibexec/quillon/" does not. An empty programDir
    // never matches.
    return !programDir.empty() && appDir.ends_with("/" + programDir + "/");
}

std::string ChooseSettingsDir(const SSettingsPlaces& places)
{
    // Only a writable copy outside the installed layout keeps its settings beside the executable.
    if (places.bAppDirWritable && !places.bInstalled) {
        return places.strAppDir;
    }
    std::string base;
    // A relative value is passed over. With neither value absolute, the app folder is returned,
    // even when it is not writable.
    if (!places.strConfigHome.empty() && places.strConfigHome.front() == '/') {
        base = places.strConfigHome;
    } else if (!places.strHome.empty() && places.strHome.front() == '/') {
        base = places.strHome + "/.config";
    } else {
        return places.strAppDir;
    }
    // base starts with '/', so it is never empty and back() is defined. For example, HOME
    // "/home/u" gives "/home/u/.config/quillon/".
    if (base.back() != '/') {
        base += '/';
    }
    return base + "quillon/";
}

std::string GetSettingsDir()
{
    const auto Env = [](const char* szName) {
        const char* szValue = std::getenv(szName);
        return std::string(szValue ? szValue : "");
    };
    SSettingsPlaces places;
    places.strAppDir = GetExecutableDir();
    places.bAppDirWritable = access(places.strAppDir.c_str(), W_OK) == 0;
    places.strConfigHome = Env("XDG_CONFIG_HOME");
    places.strHome = Env("HOME");
    // The password database is read only when HOME is unset or empty; a null entry leaves strHome
    // empty.
    if (const passwd* pUser = places.strHome.empty() ? getpwuid(getuid()) : nullptr; pUser != nullptr) {
        places.strHome = pUser->pw_dir;
    }
    places.bInstalled = IsInstalledProgramDir(places.strAppDir, QUILLON_PROGRAM_DIR);
    const std::string dir = ChooseSettingsDir(places);
    // The app folder already exists, so only a configuration folder chosen instead of it is
    // created.
    if (dir != places.strAppDir) {
        CreateFolderPath(dir);
    }
    return dir;
}

} // namespace quillon
