#include "engine/pdf/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

// As opening with O_TRUNC would: only a regular file has a length to cut.
bool Empty(int fd)
{
    struct stat info {};
    return fstat(fd, &info) == 0 &&
           (!S_ISREG(info.st_mode) || (ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0));
}

std::FILE* OpenEmptied(int callerFd)
{
    const int fd = fcntl(callerFd, F_DUPFD_CLOEXEC, 0);
    std::FILE* pFile = fd < 0 || !Empty(fd) ? nullptr : fdopen(fd, "wb");
    if (pFile == nullptr && fd >= 0) {
        close(fd);
    }
    return pFile;
}

} // namespace

COutputFile::COutputFile(int fd) : m_pFile(OpenEmptied(fd)) {}

COutputFile::~COutputFile()
{
    Close();
}

void COutputFile::Write(std::string_view bytes)
{
    if (m_pFile != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), m_pFile) != bytes.size()) {
        m_bFailed = true;
    }
}

bool COutputFile::Close()
{
    if (m_pFile == nullptr) {
        return false;
    }
    const bool bClosed = std::fclose(m_pFile) == 0;
    m_pFile = nullptr;
    return bClosed && !m_bFailed;
}

void EmptyWritten(int fd)
{
    // What is not a regular file keeps nothing to cut.
    [[maybe_unused]] const int nResult = fd < 0 ? 0 : ftruncate(fd, 0);
}

} // namespace quillon
