/*
 * Reads records ended by one separator byte in 64 KiB reads into a single buffer: Next scans from
 * m_nStart for the separator, and only when none is left does Fill drop the records already handed
 * out and append the next read. Example: "a\nb" gives "a", then "b" without its separator, then
 * false.
 */
#include "cli/InputRecords.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quillon {
namespace {

constexpr std::size_t kReadSize = 64 * 1024;

} // namespace

// A failed open stores its errno and marks the end, so the first Next returns false.
CInputRecords::CInputRecords(const std::string& path, char separator)
    : m_fd(path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC)), m_separator(separator)
{
    if (m_fd < 0) {
        m_nError = errno;
        m_bEnded = true;
    }
}

CInputRecords::~CInputRecords()
{
    // Standard input is never closed, and neither is the -1 of a failed open.
    if (m_fd > STDIN_FILENO) {
        close(m_fd);
    }
}

bool CInputRecords::Next(std::string& record)
{
    for (;;) {
        const std::size_t end = m_buffer.find(m_separator, m_nStart);
        if (end != std::string::npos) {
            record.assign(m_buffer, m_nStart, end - m_nStart);
            m_nStart = end + 1;
            return true;
        }
        if (m_bEnded || !Fill()) {
            break;
        }
    }
    // After a read error the unfinished tail is dropped; with nothing left past the last separator
    // the end is reached.
    if (m_nError != 0 || m_nStart == m_buffer.size()) {
        return false;
    }
    record.assign(m_buffer, m_nStart);
    m_nStart = m_buffer.size();
    return true;
}

// Reads more after the records taken; false at the end or on a failure.
bool CInputRecords::Fill()
{
    // Moves the unread tail to the front, so the buffer holds at most one unfinished record plus
    // one read.
    m_buffer.erase(0, m_nStart);
    m_nStart = 0;
    const std::size_t nHeld = m_buffer.size();
    m_buffer.resize(nHeld + kReadSize);
    ssize_t n = 0;
    // A read interrupted by a signal is retried rather than taken as a failure.
    do {
        n = read(m_fd, m_buffer.data() + nHeld, kReadSize);
    } while (n < 0 && errno == EINTR);
    m_buffer.resize(nHeld + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n <= 0) {
        // A read of zero bytes is the end of the file, with no error.
        m_nError = n < 0 ? errno : 0;
        m_bEnded = true;
    }
    return n > 0;
}

} // namespace quillon
