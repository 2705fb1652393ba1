#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace quillon {

bool PathFileExists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path)
{
    // unlink refuses folders, so a folder is never removed here.
    return unlink(path.c_str()) == 0;
}

bool MakeSureDirectoryPathExists(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    // The result of create_directories alone is not trusted: it reports false for an existing folder
    // and, in some library versions, an error for a trailing '/' after success.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return IsDirectory(path);
}

std::string GetExecutableDir()
{
    std::error_code ec;
    const std::string strExe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const std::size_t nSlash = strExe.rfind('/');
    if (ec || nSlash == std::string::npos) {
        return {};
    }
    return strExe.substr(0, nSlash + 1);
}

} // namespace quillon
