// Takes one file path apart (folder, title, extension) and reads the few facts
// about the file that the program shows: size, times and its long (absolute) form.
// Built on the stack by its users; instances share nothing, so any thread may use one.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace quillon {

class CFilePathInfo {
public:
    enum ETimeKind { TimeCreation = 0, TimeLastAccess = 1, TimeLastWrite = 2 };

    explicit CFilePathInfo(std::string path);

    const std::string& GetPathText() const { return m_strPath; }
    // The folder, ending in '/'; empty for a bare file name.
    std::string GetFolder() const { return m_strDirectory; }
    // The file name without its last extension.
    std::string GetTitle() const { return m_strTitle; }
    // "." and the extension, or empty when none is stored.
    std::string GetExtension() const;
    std::string GetFileName() const { return m_strTitle + GetExtension(); }
    // The path without surrounding quotes: the file the facts are read from. Unlike GetFolder()
    // followed by GetFileName(), it keeps a name's final dot and a name that is all extension.
    const std::string& GetFullPath() const { return m_strFullPath; }

    // The absolute path of the existing file (symbolic links not resolved, see MakeAbsolutePath);
    // empty when it does not exist.
    std::string GetLongPath() const;
    // The size in bytes; 0 when the file's information cannot be read.
    std::uint64_t GetSize() const;
    // The time of that kind as local calendar time; none when it cannot be read.
    // The creation time is the birth time where the file system reports it, else the last write.
    std::optional<std::tm> GetTime(ETimeKind kind) const;

private:
    std::string m_strPath;
    std::string m_strFullPath;
    std::string m_strDirectory;
    std::string m_strTitle;
    std::string m_strExtension;
};

} // namespace quillon
