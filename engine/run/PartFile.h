// One part file held by this run: created anew beside its output and locked with an
// open-file-description lock until it is renamed onto the output or removed. The lock, not a
// process id, tells a clean-up of any run, on this machine or another, that the file is in use.
#pragma once

#include <string>

namespace quillon {

// Takes a lock of type (F_RDLCK or F_WRLCK) on the whole open file without waiting; 0 or the
// error number. Tests stand in a file system that refuses locks.
using LockFileFn = int (*)(int fd, short type);
int LockWholeFile(int fd, short type);

// Whether a lock error says the file system takes no locks at all (NFS mounted nolock, some
// parallel file systems), rather than that another holds one.
bool IsNoLocksError(int error);

class CPartFile {
public:
    CPartFile() = default;
    // Creates path, which must not exist yet, for the output at outputPath, readable by no more
    // users than that output is, and locks it; IsCreated() tells whether it was made.
    CPartFile(std::string path, LockFileFn lock, const std::string& outputPath);
    // Removes the file when it is still held.
    ~CPartFile();
    CPartFile(CPartFile&& other) noexcept;
    CPartFile& operator=(CPartFile&& other) noexcept;
    CPartFile(const CPartFile&) = delete;
    CPartFile& operator=(const CPartFile&) = delete;

    bool IsCreated() const { return m_fd >= 0; }
    // The error of its creation (EEXIST: the name is taken), 0 once created.
    int CreateError() const { return m_nCreateError; }
    // Created, but its file system refused the lock: it is written unlocked.
    bool IsUnlocked() const { return m_bUnlocked; }
    const std::string& Path() const { return m_strPath; }

    // Gives the file the mode, and where the process may the owner and group, of the file at
    // outputPath (the default mode when there is none), as a safe save does, and renames it
    // onto outputPath; removes it when that fails. False when it failed.
    bool CommitTo(const std::string& outputPath);

    // Removes the file and lets go of it; nothing when it is not held.
    void Discard();

    // Removes the file's name only, while a converter may still write into it; the file stays
    // held until Discard. Safe alongside other const calls on other threads.
    void RemoveName() const;

private:
    void Close();

    std::string m_strPath;
    int m_fd = -1;
    int m_nCreateError = 0;
    bool m_bUnlocked = false;
};

} // namespace quillon
