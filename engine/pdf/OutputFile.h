// An output file written through the C library, which remembers whether any write failed.
#pragma once

#include <cstdio>
#include <string_view>

namespace quillon {

class COutputFile {
public:
    // Empties the file open for writing at fd and writes it from its start through a descriptor of
    // its own; fd stays the caller's.
    explicit COutputFile(int fd);
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }
    void Write(std::string_view bytes);
    // Closes the file; true when it was opened and every byte reached it.
    bool Close();

private:
    std::FILE* m_pFile;
    bool m_bFailed = false;
};

// Cuts what was written through fd to nothing, so that a failed conversion leaves no half-written
// output; the program removes it when it is new.
void EmptyWritten(int fd);

} // namespace quillon
