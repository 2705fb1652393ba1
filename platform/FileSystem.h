// File-system services the program needs, in the manner of the Windows calls it
// was designed against. Paths are byte strings as the file system takes them.
#pragma once

#include <ctime>
#include <string>
#include <sys/types.h>
#include <system_error>

namespace quillon {

// What stands at a path, to tell a file written since from the one that was there before.
struct SFileStamp {
    bool bExists = false;
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};

    // Of what the path leads to, through links.
    static SFileStamp OfTarget(const std::string& path);
    bool SameAs(const SFileStamp& other) const;
};

// True when a file or folder of that path exists.
bool PathExists(const std::string& path);

// True when the path names an existing folder.
bool IsDirectory(const std::string& path);

// Removes a file; false when it could not be removed.
bool RemoveFile(const std::string& path);

// Cuts an existing file, or the file a link leads to, to no bytes; never creates one.
bool EmptyFile(const std::string& path);

// Appends the bytes of source to target; false when a read or write fails.
bool AppendFile(const std::string& target, const std::string& source);

// Creates the folder and every missing parent; true when the folder exists afterwards. When it does
// not, pError (if given) says why.
bool CreateFolderPath(const std::string& path, std::error_code* pError = nullptr);

// The absolute form of path, taken from the working folder when relative, without "." parts or
// doubled '/'. A ".." goes together with the name before it only when that name is a real folder:
// after a symbolic link it leads to the parent of the link's target, so it stays. The result
// names the same file as path; links are not resolved. Empty for an empty path, or when a
// relative path meets an unreadable working folder.
std::string MakeAbsolutePath(const std::string& path);

// The folder of the running executable (from /proc/self/exe), ending in '/'.
std::string GetExecutableDir();

} // namespace quillon
