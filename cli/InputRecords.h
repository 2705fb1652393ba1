// The records of an input file, or of standard input for "-", read as they come: lines, or
// NUL-ended names.
#pragma once

#include <string>

namespace quillon {

class CInputRecords {
public:
    // Opens path ("-": standard input, which stays open) to read records that end in separator.
    CInputRecords(const std::string& path, char separator);
    ~CInputRecords();
    CInputRecords(const CInputRecords&) = delete;
    CInputRecords& operator=(const CInputRecords&) = delete;

    // The next record, without its separator; the last one may lack it. False at the end and
    // when the file cannot be opened or read (Error).
    bool Next(std::string& record);

    // The errno of opening or reading, 0 while there is none.
    int Error() const { return m_nError; }

private:
    bool Fill();

    int m_fd;
    const char m_separator;
    std::string m_buffer;
    std::size_t m_nStart = 0; // where the next record starts in m_buffer
    bool m_bEnded = false;
    int m_nError = 0;
};

} // namespace quillon
