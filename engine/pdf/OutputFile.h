// An output file written through the C library, which remembers whether any write failed.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quillon {

class COutputFile {
public:
    enum class EOpen {
        Create,   // creates the file empty, replacing one of that name
        Existing, // empties a file that must exist already, as the run made it
    };

    COutputFile(const std::string& path, EOpen eOpen);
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

} // namespace quillon
