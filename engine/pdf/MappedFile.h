// A read-only memory map of a whole file: reading a document from memory costs no
// system call per few hundred bytes.
#pragma once

#include <cstddef>
#include <string>

namespace quillon {

class CMappedFile {
public:
    // Maps the file when it is a regular file of 1 to nMaxBytes bytes; anything else (a
    // missing file, a folder, a named pipe, an empty or larger file, a failed map) stays
    // unmapped. Never blocks on a named pipe.
    CMappedFile(const std::string& path, std::size_t nMaxBytes);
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
