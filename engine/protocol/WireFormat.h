// The byte format of the messages between the program and its engine helper:
// frames of a 32-bit length and a payload of typed fields, in the byte order of
// the machine (both ends always run on the same one).
#pragma once

#include "platform/UniqueFd.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// A frame larger than this is a damaged stream, never a real message.
inline constexpr std::uint32_t kMaxFrameSize = 16 * 1024 * 1024;
// The most descriptors one frame carries: a document and its output.
inline constexpr std::size_t kMaxFrameFds = 2;

class CWireWriter {
public:
    CWireWriter& U8(std::uint8_t value);
    CWireWriter& I32(std::int32_t value);
    CWireWriter& F64(double value);
    CWireWriter& Bytes(std::string_view value);
    CWireWriter& Strings(const std::vector<std::string>& values);
    // The payload with its length in front, ready to send.
    std::string Frame() const;

private:
    std::string m_strPayload;
};

// Reads fields in the order they were written; after the first field that does
// not fit, every read fails and Ok() is false.
class CWireReader {
public:
    explicit CWireReader(std::string_view payload) : m_payload(payload) {}

    std::uint8_t U8();
    std::int32_t I32();
    double F64();
    std::string Bytes();
    std::vector<std::string> Strings();
    // True when every read so far fitted and nothing is left over.
    bool AtCleanEnd() const { return m_bOk && m_nPos == m_payload.size(); }
    bool Ok() const { return m_bOk; }

private:
    bool Take(void* out, std::size_t size);

    std::string_view m_payload;
    std::size_t m_nPos = 0;
    bool m_bOk = true;
};

enum class EReadStatus { Frame, Timeout, Closed, Damaged };

// Sends all bytes; false when the peer is gone. Never raises SIGPIPE.
bool SendAll(int fd, std::string_view bytes);
// Sends a frame over a socket with up to kMaxFrameFds descriptors attached to its first bytes, so
// that they arrive with it; false when the peer is gone or the descriptors cannot go.
bool SendFrame(int fd, std::string_view frame, std::span<const int> fds);

// Reads frames from one descriptor, taking whatever has arrived in one read, so
// that messages sent together cost one wake-up.
class CFrameReader {
public:
    explicit CFrameReader(int fd) : m_fd(fd) {}

    // The next frame's payload. timeoutMs < 0 waits without limit; the limit is for the whole frame
    // and leaves out the time the process spends stopped by Ctrl+Z. A frame that carries
    // descriptors is damaged here.
    EReadStatus Read(std::int64_t timeoutMs, std::string& payload);
    // As above, with the descriptors sent along with the frame, at most kMaxFrameFds. Control
    // data that is not descriptors, or more than fit, damages the stream; whatever came with it
    // is closed.
    EReadStatus Read(std::int64_t timeoutMs, std::string& payload, std::vector<CUniqueFd>& fds);

private:
    // Descriptors that came with the bytes up to the stream offset nLastByte.
    struct SArrived {
        std::uint64_t nLastByte = 0;
        std::vector<CUniqueFd> fds;
    };

    // A complete frame from the buffer, if one is there.
    std::optional<EReadStatus> TakeBuffered(std::string& payload, std::vector<CUniqueFd>& fds);
    // Reads what has arrived into the buffer, with its descriptors.
    std::optional<EReadStatus> Receive();

    int m_fd;
    std::string m_buffer;
    std::uint64_t m_nBufferStart = 0; // the stream offset of the buffer's first byte
    std::deque<SArrived> m_arrived;
    bool m_bDamaged = false;
};

} // namespace quillon
