/*
 * Builds and parses the frames the program and the helper exchange, and moves them with
 * descriptors over a socket. CWireWriter appends each value's raw bytes in the machine's own
 * order, and Frame puts a 32-bit length before the payload. CWireReader takes the values back with
 * a failure flag that, once set, stays set and makes later reads return zeros or empty values.
 * CFrameReader buffers incoming bytes and notes at which byte each batch of descriptors arrived,
 * so TakeBuffered hands them out with the frame that carried them. Read drives this under a time
 * limit.
 */
#include "engine/protocol/WireFormat.h"

#include "platform/StoppedTime.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sched.h>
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

// The two processes answer each other within a millisecond while a run goes from small file
// to small file; waiting that long without sleeping spares each file the wake-ups, which
// cost far more on a virtual machine. Past it, or with a single processor to share with the
// other process, the reader sleeps as usual.
constexpr std::chrono::microseconds kBriefWait{1000};

bool WaitBriefly(int fd)
{
    // This is computed once, on the first wait. With a single processor, spinning would only keep
    // the other process from running.
    static const bool bSeveralProcessors = [] {
        cpu_set_t cpus;
        return sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 1;
    }();
    if (!bSeveralProcessors) {
        return false;
    }
    const Clock::time_point end = Clock::now() + kBriefWait;
    do {
        pollfd pfd{fd, POLLIN, 0};
        // A zero timeout only checks; the loop repeats the check until kBriefWait has passed.
        if (poll(&pfd, 1, 0) != 0) {
            return true; // readable, closed or failed: the read tells which
        }
    } while (Clock::now() < end);
    return false;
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

CWireWriter& CWireWriter::Strings(const std::vector<std::string>& values)
{
    AppendRaw(m_strPayload, static_cast<std::uint32_t>(values.size()));
    for (const std::string& value : values) {
        Bytes(value);
    }
    return *this;
}

std::string CWireWriter::Frame() const
{
    std::string frame;
    // The prefix holds only the payload's size, not its own four bytes.
    AppendRaw(frame, static_cast<std::uint32_t>(m_strPayload.size()));
    return frame + m_strPayload;
}

bool CWireReader::Take(void* out, std::size_t size)
{
    // Written as a subtraction so that m_nPos plus size cannot overflow, since m_nPos never passes
    // the payload's size. A failed take marks the reader failed for good.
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
    // The length is checked against what remains, so a length of 10 with 6 bytes left fails
    // instead of reading past the end.
    if (!Take(&size, sizeof size) || m_payload.size() - m_nPos < size) {
        m_bOk = false;
        return {};
    }
    std::string value(m_payload.substr(m_nPos, size));
    m_nPos += size;
    return value;
}

std::vector<std::string> CWireReader::Strings()
{
    std::uint32_t count = 0;
    // Each string takes at least its length: a larger count is damage, not a reason to loop.
    if (!Take(&count, sizeof count) || (m_payload.size() - m_nPos) / sizeof(std::uint32_t) < count) {
        m_bOk = false;
        return {};
    }
    std::vector<std::string> values;
    // The loop stops at the first failed string instead of pushing empty ones for the rest of the
    // count.
    for (std::uint32_t i = 0; i < count && m_bOk; ++i) {
        values.push_back(Bytes());
    }
    return values;
}

bool SendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE. A descriptor
        // that is not a socket falls back to write. A zero return below counts as failure, so the
        // loop cannot spin without progress.
        ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK) {
            n = write(fd, bytes.data(), bytes.size());
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SendFrame(int fd, std::string_view frame, std::span<const int> fds)
{
    if (fds.empty()) {
        return SendAll(fd, frame);
    }
    // Descriptors must ride with at least one byte, and no more than kMaxFrameFds fit the control
    // buffer.
    if (fds.size() > kMaxFrameFds || frame.empty()) {
        return false;
    }
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxFrameFds)] = {};
    iovec iov{const_cast<char*>(frame.data()), frame.size()};
    msghdr message{};
    message.msg_iov = &iov;
    message.msg_iovlen = 1;
    message.msg_control = control;
    // The control length is sized for the descriptors actually sent, not the buffer's full room.
    message.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
    cmsghdr* pHeader = CMSG_FIRSTHDR(&message);
    pHeader->cmsg_level = SOL_SOCKET;
    pHeader->cmsg_type = SCM_RIGHTS;
    pHeader->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
    std::memcpy(CMSG_DATA(pHeader), fds.data(), sizeof(int) * fds.size());
    ssize_t n = 0;
    do {
        n = sendmsg(fd, &message, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    // sendmsg may take only part of the frame. The descriptors went with that part, and SendAll
    // sends the rest without them.
    return n > 0 && SendAll(fd, frame.substr(static_cast<std::size_t>(n)));
}

std::optional<EReadStatus> CFrameReader::TakeBuffered(std::string& payload, std::vector<CUniqueFd>& fds)
{
    std::uint32_t size = 0;
    if (m_bDamaged) {
        return EReadStatus::Damaged;
    }
    if (m_buffer.size() < sizeof size) {
        return std::nullopt;
    }
    std::memcpy(&size, m_buffer.data(), sizeof size);
    // A length above kMaxFrameSize is treated as damage and refused before waiting for that many
    // bytes.
    if (size > kMaxFrameSize) {
        return EReadStatus::Damaged;
    }
    // An incomplete frame returns nothing, so the caller reads more.
    if (m_buffer.size() - sizeof size < size) {
        return std::nullopt;
    }
    payload.assign(m_buffer, sizeof size, size);
    m_buffer.erase(0, sizeof size + size);
    // m_nBufferStart is the stream offset of the buffer's first byte.
    m_nBufferStart += sizeof size + size;
    // Descriptors arrive with the bytes of the message that sent them, which end a read.
    while (!m_arrived.empty() && m_arrived.front().nLastByte < m_nBufferStart) {
        // For example, take a first frame of 4+6 bytes whose descriptors came with bytes up to
        // offset 9. Taking it moves m_nBufferStart to 10, and since 9 < 10 the descriptors go out
        // with that frame.
        for (CUniqueFd& fd : m_arrived.front().fds) {
            fds.push_back(std::move(fd));
        }
        m_arrived.pop_front();
    }
    // More descriptors than one frame may carry is damage, and m_bDamaged makes every later call
    // report Damaged too.
    if (fds.size() > kMaxFrameFds) {
        fds.clear();
        m_bDamaged = true;
        return EReadStatus::Damaged;
    }
    return EReadStatus::Frame;
}

std::optional<EReadStatus> CFrameReader::Receive()
{
    char chunk[65536];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxFrameFds)];
    iovec iov{chunk, sizeof chunk};
    msghdr message{};
    message.msg_iov = &iov;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // MSG_CMSG_CLOEXEC marks received descriptors close-on-exec as they arrive, so a later child
    // process does not inherit them.
    ssize_t n = recvmsg(m_fd, &message, MSG_CMSG_CLOEXEC);
    if (n < 0 && errno == ENOTSOCK) {
        message.msg_controllen = 0;
        message.msg_flags = 0;
        n = read(m_fd, chunk, sizeof chunk);
    }
    // An interrupted read returns nothing, so Read goes round again.
    if (n < 0 && errno == EINTR) {
        return std::nullopt;
    }
    SArrived arrived;
    // MSG_CTRUNC means the descriptors did not fit the control buffer. That, like any control
    // message other than SCM_RIGHTS, is treated as damage.
    bool bForeign = (message.msg_flags & MSG_CTRUNC) != 0;
    for (cmsghdr* pHeader = n < 0 ? nullptr : CMSG_FIRSTHDR(&message); pHeader != nullptr;
         pHeader = CMSG_NXTHDR(&message, pHeader)) {
        if (pHeader->cmsg_level != SOL_SOCKET || pHeader->cmsg_type != SCM_RIGHTS) {
            bForeign = true;
            continue;
        }
        const std::size_t count = (pHeader->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(pHeader) + i * sizeof(int), sizeof fd);
            arrived.fds.emplace_back(fd);
        }
    }
    // The descriptors were moved into CUniqueFd objects above, before these returns, so they are
    // owned even when the read is refused. Zero bytes or an error both count as Closed.
    if (n <= 0) {
        return EReadStatus::Closed;
    }
    if (bForeign) {
        m_bDamaged = true;
        return EReadStatus::Damaged;
    }
    m_buffer.append(chunk, static_cast<std::size_t>(n));
    if (!arrived.fds.empty()) {
        // nLastByte is the stream offset of this chunk's last byte, where the sender's message
        // ended.
        arrived.nLastByte = m_nBufferStart + m_buffer.size() - 1;
        m_arrived.push_back(std::move(arrived));
    }
    return std::nullopt;
}

EReadStatus CFrameReader::Read(std::int64_t timeoutMs, std::string& payload)
{
    std::vector<CUniqueFd> fds;
    const EReadStatus status = Read(timeoutMs, payload, fds);
    // A caller that expects no descriptors treats any that arrive as damage.
    if (status == EReadStatus::Frame && !fds.empty()) {
        m_bDamaged = true;
        return EReadStatus::Damaged;
    }
    return status;
}

EReadStatus CFrameReader::Read(std::int64_t timeoutMs, std::string& payload, std::vector<CUniqueFd>& fds)
{
    fds.clear();
    // A hung read uses no processor time, so the limit is wall-clock time, less any time stopped.
    const SRunningClock::time_point deadline =
        SRunningClock::now() + std::chrono::milliseconds(std::max<std::int64_t>(timeoutMs, 0));
    for (;;) {
        if (const std::optional<EReadStatus> status = TakeBuffered(payload, fds)) {
            return *status;
        }
        // The loop spins for up to a millisecond first, and only then sleeps in poll.
        int ready = WaitBriefly(m_fd) ? 1 : 0;
        if (ready == 0 && timeoutMs < 0) {
            ready = 1; // without a limit, a plain read waits
        } else if (ready == 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SRunningClock::now())
                    .count();
            pollfd pfd{m_fd, POLLIN, 0};
            // The time left is clamped into poll's int range, and to 0 once the deadline has
            // passed.
            ready = poll(&pfd, 1, static_cast<int>(std::clamp<std::int64_t>(left, 0, INT_MAX)));
        }
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // A wait that ended while the process was stopped has time left after all.
        if (ready == 0 && SRunningClock::now() < deadline) {
            continue;
        }
        if (ready == 0) {
            return EReadStatus::Timeout;
        }
        if (ready < 0) {
            return EReadStatus::Closed;
        }
        // Receive only adds to the buffer and returns nothing on success; the next turn of the
        // loop looks for a whole frame in it.
        if (const std::optional<EReadStatus> status = Receive()) {
            return *status;
        }
    }
}

} // namespace quillon
