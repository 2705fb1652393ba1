/*
 * Helpers shared by the fuzz targets: Fail aborts with a message, ScratchDir makes a temporary
 * folder on first use, file helpers read and write whole files, and CInputReader slices the fuzz
 * input. ReadFrames feeds raw bytes through a socket pair to the same CFrameReader the processes
 * use, and CheckFraming then checks the frames it got against those bytes.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/protocol/WireFormat.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace quillon::fuzz {
namespace {

// Well within the buffer of a local socket (about 200 kB).
constexpr std::size_t kSentAtOnce = 64 << 10;

class CScratchDir {
public:
    CScratchDir()
    {
        const char* szBase = std::getenv("TMPDIR");
        std::string strTemplate =
            std::string(szBase != nullptr && *szBase != '\0' ? szBase : "/tmp") + "/quillon-fuzz-XXXXXX";
        // mkdtemp overwrites the XXXXXX in place, which is why it gets the string's own buffer.
        if (mkdtemp(strTemplate.data()) == nullptr) {
            Fail("a scratch folder under TMPDIR", __FILE__, __LINE__);
        }
        // The trailing '/' lets callers append a file name directly.
        m_strPath = strTemplate + "/";
    }
    ~CScratchDir()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal at exit from throwing out of the
        // destructor.
        std::filesystem::remove_all(m_strPath, ec);
    }
    CScratchDir(const CScratchDir&) = delete;
    CScratchDir& operator=(const CScratchDir&) = delete;

    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

} // namespace

void Fail(const char* szWhat, const char* szFile, int nLine)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", szFile, nLine, szWhat);
    std::abort();
}

const std::string& ScratchDir()
{
    // A function-local static is made on the first call and destroyed at process exit, which
    // removes the folder.
    static const CScratchDir dir;
    return dir.Path();
}

void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test makes a failed final flush show in good().
    out.close();
    QUILLON_FUZZ_CHECK(out.good());
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SFrames ReadFrames(std::string_view bytes)
{
    int fds[2];
    QUILLON_FUZZ_CHECK(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0);
    const auto send = [&bytes, fd = fds[1]] {
        SendAll(fd, bytes);
        // Shutting the write side is what lets the reader end with Closed once the bytes run out.
        shutdown(fd, SHUT_WR);
    };
    // A small input fits the socket's buffer and goes in at once; a larger one needs a thread
    // sending while the reader reads.
    std::thread sender;
    if (bytes.size() <= kSentAtOnce) {
        send();
    } else {
        sender = std::thread(send);
    }
    SFrames frames;
    CFrameReader reader(fds[0]);
    std::string payload;
    EReadStatus eStatus = EReadStatus::Frame;
    while ((eStatus = reader.Read(-1, payload)) == EReadStatus::Frame) {
        frames.arrPayloads.push_back(payload);
    }
    // Any other status fails the check.
    QUILLON_FUZZ_CHECK(eStatus == EReadStatus::Closed || eStatus == EReadStatus::Damaged);
    frames.bDamaged = eStatus == EReadStatus::Damaged;
    close(fds[0]); // a sender still blocked on a full buffer fails and ends
    if (sender.joinable()) {
        sender.join();
    }
    // This end is closed only after the join, so the sender thread never writes to a closed
    // descriptor.
    close(fds[1]);
    return frames;
}

void CheckFraming(std::string_view bytes, const SFrames& frames)
{
    std::uint32_t nSize = 0;
    for (const std::string& payload : frames.arrPayloads) {
        QUILLON_FUZZ_CHECK(bytes.size() >= sizeof nSize + payload.size());
        // Lengths are copied in host byte order: 03 00 00 00 then "abc" reads as a three-byte
        // payload on a little-endian machine.
        std::memcpy(&nSize, bytes.data(), sizeof nSize);
        QUILLON_FUZZ_CHECK(nSize == payload.size() && nSize <= kMaxFrameSize);
        QUILLON_FUZZ_CHECK(bytes.substr(sizeof nSize, nSize) == payload);
        bytes.remove_prefix(sizeof nSize + nSize);
    }
    const bool bHasLength = bytes.size() >= sizeof nSize;
    if (bHasLength) {
        std::memcpy(&nSize, bytes.data(), sizeof nSize);
    }
    // Damaged must hold exactly when a whole trailing length exceeds the cap.
    QUILLON_FUZZ_CHECK(frames.bDamaged == (bHasLength && nSize > kMaxFrameSize));
    // Otherwise the leftover must be shorter than a whole frame, e.g. a length of 10 followed by
    // only 4 bytes.
    QUILLON_FUZZ_CHECK(frames.bDamaged || !bHasLength || bytes.size() - sizeof nSize < nSize);
}

std::uint8_t CInputReader::Byte()
{
    if (m_rest.empty()) {
        return 0;
    }
    const auto byte = static_cast<std::uint8_t>(m_rest.front());
    m_rest.remove_prefix(1);
    return byte;
}

std::string_view CInputReader::Chunk()
{
    // The length byte is clipped to what remains: a byte of 200 with 5 bytes left gives those 5.
    const std::size_t nSize = std::min<std::size_t>(Byte(), m_rest.size());
    const std::string_view chunk = m_rest.substr(0, nSize);
    m_rest.remove_prefix(nSize);
    return chunk;
}

std::string_view CInputReader::Line()
{
    // Without a newline, find gives npos and the line is the whole rest.
    const std::size_t nEnd = std::min(m_rest.find('\n'), m_rest.size());
    const std::string_view line = m_rest.substr(0, nEnd);
    // The +1 drops the newline; the min keeps the skip within the rest when there is none.
    m_rest.remove_prefix(std::min(nEnd + 1, m_rest.size()));
    return line;
}

} // namespace quillon::fuzz
