/*
 * Maps a regular, non-empty file no larger than a limit, read-only and private, and unmaps it on
 * destruction. Every failed check leaves the pointer null and the size zero, which is what
 * IsMapped reports.
 */
#include "engine/pdf/MappedFile.h"

#include <sys/mman.h>
#include <sys/stat.h>

namespace quillon {

CMappedFile::CMappedFile(int fd, std::size_t nMaxBytes)
{
    struct stat info {};
    // st_size > 0 is tested before the cast, so only positive sizes are converted to size_t.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::size_t>(info.st_size) <= nMaxBytes) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* pBytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (pBytes != MAP_FAILED) {
            m_pBytes = pBytes;
            m_nSize = size;
        }
    }
}

CMappedFile::~CMappedFile()
{
    if (m_pBytes != nullptr) {
        munmap(m_pBytes, m_nSize);
    }
}

bool CMappedFile::IsMapped() const
{
    return m_pBytes != nullptr;
}

const char* CMappedFile::Data() const
{
    return static_cast<const char*>(m_pBytes);
}

std::size_t CMappedFile::Size() const
{
    return m_nSize;
}

} // namespace quillon
