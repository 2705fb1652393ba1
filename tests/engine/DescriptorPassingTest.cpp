// Descriptors handed over the helper's socket: they arrive with the frame that carries them, and a
// frame with descriptors where none or fewer belong is refused with every one of them closed.
#include "engine/pdf/EngineServer.h"
#include "engine/protocol/EngineProtocol.h"
#include "engine/protocol/JobFiles.h"
#include "engine/protocol/WireFormat.h"
#include "support/PdfWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillon::test {
namespace {

// Counts this process's open descriptors by listing /proc/self/fd. The listing's own descriptor is
// counted every time, so it cancels out in before-and-after comparisons.
std::size_t OpenDescriptors()
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                  std::filesystem::directory_iterator()));
}

// The receiver gets new descriptor numbers, so the inode is what tells whether a received
// descriptor refers to the same file as a sent one. A result of 0 means fstat failed.
ino_t InodeOf(int fd)
{
    struct stat info {};
    return fstat(fd, &info) == 0 ? info.st_ino : 0;
}

// Sends a frame with any number of descriptors, as a peer that keeps no rules would.
bool SendRaw(int fd, const std::string& frame, const std::vector<int>& fds)
{
    // CMSG_SPACE sizes the buffer including alignment padding. CMSG_LEN below gives the exact
    // length of the single SCM_RIGHTS message that carries all of fds.
    std::vector<char> control(CMSG_SPACE(sizeof(int) * fds.size()));
    iovec iov{const_cast<char*>(frame.data()), frame.size()};
    msghdr message{};
    message.msg_iov = &iov;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    message.msg_controllen = control.size();
    cmsghdr* pHeader = CMSG_FIRSTHDR(&message);
    pHeader->cmsg_level = SOL_SOCKET;
    pHeader->cmsg_type = SCM_RIGHTS;
    pHeader->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
    std::memcpy(CMSG_DATA(pHeader), fds.data(), sizeof(int) * fds.size());
    // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. The function returns true
    // only if the whole frame went out in one call.
    return sendmsg(fd, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
}

// The helper's serving loop on a thread; a test that ends early shuts the program's end, so that
// it stops.
class CServing {
public:
    // The helper end serves as both the input and the output of the loop.
    CServing(int programFd, int helperFd)
        : m_programFd(programFd), m_thread([helperFd] { ServeEngineRequests(helperFd, helperFd); })
    {
    }
    // The thread is joinable only if Join was not called; shutting the program's end ends the
    // loop's reads.
    ~CServing()
    {
        if (m_thread.joinable()) {
            shutdown(m_programFd, SHUT_RDWR);
            m_thread.join();
        }
    }
    CServing(const CServing&) = delete;
    CServing& operator=(const CServing&) = delete;

    // Waits until the loop has stopped of itself.
    void Join() { m_thread.join(); }

private:
    int m_programFd;
    std::thread m_thread;
};

class DescriptorPassingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // m_fds[0] is the reading end and m_fds[1] the sending end; the three small files supply
        // descriptors to pass.
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_fds), 0);
        m_first = OpenForReading(WriteWholeFile(m_dir.File("first"), "1"));
        m_second = OpenForReading(WriteWholeFile(m_dir.File("second"), "2"));
        m_third = OpenForReading(WriteWholeFile(m_dir.File("third"), "3"));
    }
    void TearDown() override
    {
        close(m_fds[0]);
        close(m_fds[1]);
    }

    // A frame whose payload is one 32-bit integer.
    static std::string Frame(int value) { return CWireWriter().I32(value).Frame(); }

    CTempDir m_dir;
    int m_fds[2] = {-1, -1};
    CUniqueFd m_first;
    CUniqueFd m_second;
    CUniqueFd m_third;
};

TEST_F(DescriptorPassingTest, DescriptorsArriveWithTheirFrame)
{
    // Sent before any is read, so that the reader meets them joined in its reads.
    const int both[] = {m_first.Get(), m_second.Get()};
    const int one[] = {m_third.Get()};
    // A 200000-byte payload carrying one descriptor, sent between small frames.
    const std::string big = CWireWriter().Bytes(std::string(200000, 'x')).Frame();
    std::thread sender([&] {
        // The && chain stops sending at the first failure, such as after the reader shuts down.
        SendFrame(m_fds[1], Frame(1), {}) && SendFrame(m_fds[1], Frame(2), both) &&
            SendFrame(m_fds[1], Frame(3), {}) && SendFrame(m_fds[1], big, one) &&
            SendFrame(m_fds[1], Frame(5), {});
    });
    CFrameReader reader(m_fds[0]);
    std::string payload;
    std::vector<CUniqueFd> fds;
    // The expected inodes for each frame, in order; frames 1, 3 and 5 carry none.
    const std::vector<std::vector<ino_t>> expected = {
        {}, {InodeOf(m_first.Get()), InodeOf(m_second.Get())}, {}, {InodeOf(m_third.Get())}, {}};
    for (const std::vector<ino_t>& inodes : expected) {
        if (reader.Read(10000, payload, fds) != EReadStatus::Frame) {
            ADD_FAILURE() << "no frame after " << payload.size() << " bytes";
            shutdown(m_fds[0], SHUT_RDWR); // the sender stops too
            break;
        }
        std::vector<ino_t> arrived;
        for (const CUniqueFd& fd : fds) {
            arrived.push_back(InodeOf(fd.Get()));
            // Received descriptors must arrive with close-on-exec set.
            EXPECT_EQ(fcntl(fd.Get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
        }
        EXPECT_EQ(arrived, inodes) << "frame of " << payload.size() << " bytes";
    }
    sender.join();
}

TEST_F(DescriptorPassingTest, UnexpectedDescriptorsDamageTheStreamAndAreClosed)
{
    struct SCase {
        const char* szName;
        std::vector<int> fds;
        bool bTakesDescriptors;
    };
    const std::vector<SCase> cases = {
        {"descriptors on a frame that carries none", {m_first.Get()}, false},
        {"more than a frame carries", {m_first.Get(), m_second.Get(), m_third.Get()}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        // Counted after the pair is made, so only descriptors received from the sender can change
        // the count.
        const std::size_t nBefore = OpenDescriptors();
        {
            CFrameReader reader(fds[0]);
            std::string payload;
            std::vector<CUniqueFd> received;
            ASSERT_TRUE(SendRaw(fds[1], Frame(7), c.fds));
            ASSERT_TRUE(SendFrame(fds[1], Frame(8), {}));
            // The first case reads with the overload that takes no descriptors. The second takes
            // some, but three are more than frame 7 carries.
            const EReadStatus eStatus =
                c.bTakesDescriptors ? reader.Read(1000, payload, received) : reader.Read(1000, payload);
            EXPECT_EQ(eStatus, EReadStatus::Damaged);
            EXPECT_TRUE(received.empty());
            // The stream is lost: the next frame is not taken as if nothing had happened.
            EXPECT_EQ(reader.Read(0, payload, received), EReadStatus::Damaged);
        }
        // Once the reader is gone, none of the received descriptors remains open.
        EXPECT_EQ(OpenDescriptors(), nBefore);
        close(fds[0]);
        close(fds[1]);
    }
}

TEST_F(DescriptorPassingTest, TheServerStopsOnARequestWithoutItsDescriptorsAndKeepsNone)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    const CUniqueFd document = OpenForReading(pdf);
    // A facts request for the PDF's path; the request carries the document's descriptor with it.
    const std::string facts = EncodeRequest(SFactsRequest{pdf});
    struct SCase {
        const char* szName;
        std::vector<int> fds;
    };
    const std::vector<SCase> cases = {
        {"no descriptor", {}},
        {"one too many", {document.Get(), m_first.Get()}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        const std::size_t nBefore = OpenDescriptors();
        // nBefore is taken before the server starts, so any descriptor the server keeps open would
        // show up in the final count.
        CServing server(fds[0], fds[1]);
        // A right request first: it is answered, and its descriptor does not outlive it.
        const int one[] = {document.Get()};
        // One descriptor, as this request needs.
        ASSERT_TRUE(SendFrame(fds[0], facts, one));
        CFrameReader reader(fds[0]);
        std::string payload;
        ASSERT_EQ(reader.Read(10000, payload), EReadStatus::Frame);
        // The reply to the valid request: document facts with 1 page.
        EXPECT_EQ(std::get<SDocumentFacts>(*DecodeReply(payload)).nPages, 1);
        // The bad request: plain bytes when no descriptor is sent, otherwise two descriptors where
        // one belongs.
        ASSERT_TRUE(c.fds.empty() ? SendAll(fds[0], facts) : SendRaw(fds[0], facts, c.fds));
        // Join returns only because the loop stopped on its own.
        server.Join();
        // The bad request gets no reply.
        EXPECT_EQ(reader.Read(0, payload), EReadStatus::Timeout) << "the server answered";
        EXPECT_EQ(OpenDescriptors(), nBefore);
        close(fds[0]);
        close(fds[1]);
    }
}

} // namespace
} // namespace quillon::test
