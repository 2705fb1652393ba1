// A read-only memory map of a whole file: reading a document from memory costs no
// system call per few hundred bytes.
#pragma once

#include <cstddef>

namespace quillon {

class CMappedFile {
public:
    // Maps the file open at fd when it is a regular file of 1 to nMaxBytes bytes; anything else
    // (no descriptor, a folder, a named pipe, an empty or larger file, a failed map) stays
    // unmapped. The descriptor stays the caller's.
    CMappedFile(int fd, std::size_t nMaxBytes);
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    bool IsMapped() const;
    // The file's bytes while this instance lives; null when unmapped.
    const char* Data() const;
    std::size_t Size() const;

private:
    void* m_pBytes = nullptr;
    std::size_t m_nSize = 0;
};

} // namespace quillon
