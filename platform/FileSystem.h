// File-system services the program needs, in the manner of the Windows calls it
// was designed against. Paths are byte strings as the file system takes them.
#pragma once

#include <string>

namespace quillon {

// True when a file or folder of that path exists.
bool PathFileExists(const std::string& path);

// True when the path names an existing folder.
bool IsDirectory(const std::string& path);

// Removes a file; false when it could not be removed.
bool DeleteFile(const std::string& path);

// Creates the folder and every missing parent; true when the folder exists afterwards.
bool MakeSureDirectoryPathExists(const std::string& path);

// The folder of the running executable (from /proc/self/exe), ending in '/'.
std::string GetExecutableDir();

} // namespace quillon
