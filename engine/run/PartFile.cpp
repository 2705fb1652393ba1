#include "engine/run/PartFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillon {
namespace {

// The old output's owner and group where the process may give them (root, or a group of its
// own), then its mode: a change of owner clears the set-id bits, so the mode comes last.
void TakeAttributesOf(int fd, const std::string& outputPath)
{
    struct stat old {};
    if (stat(outputPath.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        return; // a new output keeps the mode it was created with
    }
    struct stat now {};
    if (fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        // EPERM leaves the file ours, as an editor's safe save does.
        (void)!fchown(fd, old.st_uid, old.st_gid);
    }
    fchmod(fd, old.st_mode & 07777);
}

// No wider than the old output's, so a private output's new text is never readable by others
// while it is written.
mode_t CreationModeFor(const std::string& outputPath)
{
    struct stat old {};
    return stat(outputPath.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 0666) : 0666;
}

} // namespace

int LockWholeFile(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET; // l_start and l_len 0: the whole file, however it grows
    for (;;) {
        if (fcntl(fd, F_OFD_SETLK, &lock) == 0) {
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

bool IsNoLocksError(int error)
{
    return error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

CPartFile::CPartFile(std::string path, LockFileFn lock, const std::string& outputPath)
    : m_strPath(std::move(path))
{
    m_fd = open(m_strPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                CreationModeFor(outputPath));
    if (m_fd < 0) {
        m_nCreateError = errno;
        return;
    }
    // A clean-up that opened the file in the moment before this lock holds its own for an instant
    // only, and leaves a file this young alone: try again briefly.
    int error = lock(m_fd, F_WRLCK);
    for (int nTry = 0; nTry < 100 && (error == EAGAIN || error == EACCES); ++nTry) {
        usleep(1000);
        error = lock(m_fd, F_WRLCK);
    }
    m_bUnlocked = error != 0;
}

CPartFile::~CPartFile()
{
    Discard();
}

CPartFile::CPartFile(CPartFile&& other) noexcept
    : m_strPath(std::move(other.m_strPath)), m_fd(std::exchange(other.m_fd, -1)),
      m_nCreateError(other.m_nCreateError), m_bUnlocked(other.m_bUnlocked)
{
}

CPartFile& CPartFile::operator=(CPartFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        m_strPath = std::move(other.m_strPath);
        m_fd = std::exchange(other.m_fd, -1);
        m_nCreateError = other.m_nCreateError;
        m_bUnlocked = other.m_bUnlocked;
    }
    return *this;
}

bool CPartFile::CommitTo(const std::string& outputPath)
{
    if (!IsCreated()) {
        return false;
    }
    TakeAttributesOf(m_fd, outputPath);
    if (std::rename(m_strPath.c_str(), outputPath.c_str()) != 0) {
        Discard();
        return false;
    }
    Close(); // the lock goes with the descriptor, now that the name is the output's
    return true;
}

void CPartFile::Discard()
{
    if (IsCreated()) {
        // Removed while still locked, so no clean-up can take the name for a leftover meanwhile.
        RemoveName();
        Close();
    }
}

void CPartFile::RemoveName() const
{
    if (IsCreated()) {
        unlink(m_strPath.c_str());
    }
}

void CPartFile::Close()
{
    close(m_fd);
    m_fd = -1;
}

} // namespace quillon
