// A fresh folder under the system's temporary folder, removed with its contents on destruction.
#pragma once

#include <string>
#include <vector>

namespace quillon::test {

class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    // The folder's path, ending in '/'.
    const std::string& Path() const { return m_strPath; }
    // Path() followed by name.
    std::string File(const std::string& name) const { return m_strPath + name; }

private:
    std::string m_strPath;
};

// Makes folder the working folder and restores the old one on destruction, even when an
// assertion ends the test early.
class CWorkingDirGuard {
public:
    explicit CWorkingDirGuard(const std::string& folder);
    ~CWorkingDirGuard();
    CWorkingDirGuard(const CWorkingDirGuard&) = delete;
    CWorkingDirGuard& operator=(const CWorkingDirGuard&) = delete;

private:
    std::string m_strOld;
};

// Writes bytes to a file, replacing it; returns the path.
std::string WriteWholeFile(const std::string& path, const std::string& bytes);
// Waits until a file of that path holds some bytes, for at most 30 seconds; whether it does.
bool WaitForBytes(const std::string& path);
// The hidden part files in folder that runs write outputs into before renaming them.
std::vector<std::string> PartFilesIn(const std::string& folder);
// Makes the file look last written nSeconds ago.
void SetFileAge(const std::string& path, int nSeconds);
// Waits until a run has begun writing the output at outputPath into a part file (the run makes
// it empty first), for at most 30 seconds; the part file's path, empty when none came.
std::string WaitForPartFile(const std::string& outputPath);

// The whole content of a regular file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Whether the file at probePath, written anew, takes a user extended attribute; it keeps one when so.
bool KeepsUserAttributes(const std::string& probePath);

} // namespace quillon::test
