/*
 * Frames carry a 4-byte length and then the payload, and values are copied as raw bytes in the
 * machine's own layout, so both ends must share byte order and number formats. CWireWriter appends
 * values and wraps them with Frame, and CWireReader takes them back in the same order. The
 * reader's first shortfall makes every later read fail and return zero or empty. ReadFrame and
 * SendAll move frames over a descriptor, with ReadFrame using one deadline for both header and
 * payload.
 */
#include "engine/WireFormat.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillon {
namespace {

template <typename T>
void AppendRaw(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

using Clock = std::chrono::steady_clock;

// Reads exactly size bytes before the deadline (none when bForever).
EReadStatus ReadExactly(int fd, char* out, std::size_t size, bool bForever, Clock::time_point deadline)
{
    std::size_t done = 0;
    while (done < size) {
        int waitMs = -1;
        if (!bForever) {
            // The time left is measured again on each pass, so partial reads do not stretch the
            // deadline.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return EReadStatus::Timeout;
            }
            waitMs = static_cast<int>(left.count());
        }
        pollfd pfd{fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, waitMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            return EReadStatus::Timeout;
        }
        // A poll error other than EINTR leaves n at -1 and is reported as Closed, like end of
        // file.
        const ssize_t n = ready < 0 ? -1 : read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return EReadStatus::Closed;
        }
        done += static_cast<std::size_t>(n);
    }
    return EReadStatus::Frame;
}

} // namespace

CWireWriter& CWireWriter::U8(std::uint8_t value)
{
    AppendRaw(m_strPayload, value);
    return *this;
}

CWireWriter& CWireWriter::I32(std::int32_t value)
{
    AppendRaw(m_strPayload, value);
    return *this;
}

CWireWriter& CWireWriter::F64(double value)
{
    AppendRaw(m_strPayload, value);
    return *this;
}

CWireWriter& CWireWriter::Bytes(std::string_view value)
{
    AppendRaw(m_strPayload, static_cast<std::uint32_t>(value.size()));
    m_strPayload.append(value);
    return *this;
}

std::string CWireWriter::Frame() const
{
    std::string frame;
    AppendRaw(frame, static_cast<std::uint32_t>(m_strPayload.size()));
    return frame + m_strPayload;
}

bool CWireReader::Take(void* out, std::size_t size)
{
    // Take and Bytes advance m_nPos only within the payload, so this subtraction cannot wrap.
    if (!m_bOk || m_payload.size() - m_nPos < size) {
        m_bOk = false;
        return false;
    }
    std::memcpy(out, m_payload.data() + m_nPos, size);
    m_nPos += size;
    return true;
}

std::uint8_t CWireReader::U8()
{
    std::uint8_t value = 0;
    Take(&value, sizeof value);
    return value;
}

std::int32_t CWireReader::I32()
{
    std::int32_t value = 0;
    Take(&value, sizeof value);
    return value;
}

double CWireReader::F64()
{
    double value = 0;
    Take(&value, sizeof value);
    return value;
}

std::string CWireReader::Bytes()
{
    std::uint32_t size = 0;
    // The length is checked against what is left, so a damaged length yields an empty value and a
    // failed reader.
    if (!Take(&size, sizeof size) || m_payload.size() - m_nPos < size) {
        m_bOk = false;
        return {};
    }
    std::string value(m_payload.substr(m_nPos, size));
    m_nPos += size;
    return value;
}

bool SendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL keeps a vanished peer from raising SIGPIPE. A descriptor that is not a
        // socket gives ENOTSOCK and is written with write instead.
        ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK) {
            n = write(fd, bytes.data(), bytes.size());
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A send of zero bytes counts as failure, so the loop cannot spin.
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

EReadStatus ReadFrame(int fd, int timeoutMs, std::string& payload)
{
    const bool bForever = timeoutMs < 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(bForever ? 0 : timeoutMs);
    std::uint32_t size = 0;
    char header[sizeof size];
    if (const EReadStatus status = ReadExactly(fd, header, sizeof header, bForever, deadline);
        status != EReadStatus::Frame) {
        return status;
    }
    std::memcpy(&size, header, sizeof size);
    // The length is checked before resize, so a damaged header cannot cause a huge allocation.
    if (size > kMaxFrameSize) {
        return EReadStatus::Damaged;
    }
    payload.resize(size);
    return ReadExactly(fd, payload.data(), size, bForever, deadline);
}

} // namespace quillon
