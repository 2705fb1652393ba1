#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace quillon {

namespace {

// A folder, not a link to one: only there does "name/.." lead back to where name was listed.
bool IsRealFolder(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

SFileStamp SFileStamp::OfTarget(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {true, info.st_dev, info.st_ino, info.st_ctim};
}

bool SFileStamp::SameAs(const SFileStamp& other) const
{
    return bExists == other.bExists && device == other.device && inode == other.inode &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const std::string& path)
{
    // unlink refuses folders, so a folder is never removed here.
    return unlink(path.c_str()) == 0;
}

bool EmptyFile(const std::string& path)
{
    // Non-blocking, so a named pipe in the output's place cannot hold the run up.
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

bool AppendFile(const std::string& target, const std::string& source)
{
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = in < 0 ? -1 : open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    bool bOk = in >= 0 && out >= 0;
    std::vector<char> buffer(bOk ? 1 << 20 : 0);
    while (bOk) {
        const ssize_t nRead = read(in, buffer.data(), buffer.size());
        if (nRead <= 0) {
            bOk = nRead == 0;
            break;
        }
        for (ssize_t nDone = 0; bOk && nDone < nRead;) {
            const ssize_t nWritten =
                write(out, buffer.data() + nDone, static_cast<std::size_t>(nRead - nDone));
            bOk = nWritten > 0;
            nDone += nWritten;
        }
    }
    if (out >= 0) {
        bOk = close(out) == 0 && bOk;
    }
    if (in >= 0) {
        close(in);
    }
    return bOk;
}

bool CreateFolderPath(const std::string& path, std::error_code* pError)
{
    // The result of create_directories alone is not trusted: it reports false for an existing folder
    // and, in some library versions, an error for a trailing '/' after success.
    std::error_code ec;
    if (!path.empty()) {
        std::filesystem::create_directories(path, ec);
        if (IsDirectory(path)) {
            return true;
        }
    }
    if (pError != nullptr) {
        *pError = ec ? ec : std::make_error_code(std::errc::not_a_directory);
    }
    return false;
}

std::string MakeAbsolutePath(const std::string& path)
{
    std::error_code ec;
    const std::string strFull =
        path.starts_with('/') ? path : std::filesystem::current_path(ec).string() + "/" + path;
    if (path.empty() || ec) {
        return {};
    }
    std::string strResult;                  // without a trailing '/'; empty for the root
    std::vector<std::size_t> arrNameStarts; // the names a ".." may still take out
    // Split by hand: clang cannot compile libstdc++ 12's views::split, and the fuzz build needs clang.
    const std::string_view full(strFull);
    for (std::size_t nStart = 0; nStart <= full.size();) {
        const std::size_t nEnd = std::min(full.find('/', nStart), full.size());
        const std::string_view part = full.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part != "..") {
            arrNameStarts.push_back(strResult.size());
            strResult.append("/").append(part);
        } else if (!arrNameStarts.empty() && IsRealFolder(strResult)) {
            strResult.resize(arrNameStarts.back());
            arrNameStarts.pop_back();
        } else if (!strResult.empty()) { // the root is its own parent
            // The names before a kept ".." lie behind it.
            arrNameStarts.clear();
            strResult.append("/..");
        }
    }
    const std::string_view lastPart = std::string_view(path).substr(path.rfind('/') + 1);
    const bool bFolderForm = lastPart.empty() || lastPart == "." || lastPart == "..";
    return strResult.empty() ? "/" : (bFolderForm ? strResult + "/" : strResult);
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
