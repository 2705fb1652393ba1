// The messages between the program and quillon-engine, and the helper's side served over a socket.
#include "engine/protocol/EngineProtocol.h"
#include "engine/pdf/EngineServer.h"
#include "engine/pdf/PdfConverter.h"
#include "engine/protocol/JobFiles.h"
#include "engine/protocol/WireFormat.h"
#include "support/OptionValues.h"
#include "support/PdfWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace quillon::test {
namespace {

// Every frame begins with a 4-byte length (std::uint32_t); Payload drops it, so the decoders see
// only the body.
std::string Payload(const std::string& frame)
{
    return frame.substr(sizeof(std::uint32_t));
}

// Sends the job's conversion as the program does, with the files it opened.
bool SendConversion(int fd, const SConvertJob& job)
{
    // CJobFiles opens the job's files; a nonzero OpenError means an open failed and nothing is
    // sent. The request is writable only when a write descriptor was opened (nWrite >= 0), and the
    // open descriptors are sent along with the frame.
    const CJobFiles files(job);
    const SJobDescriptors fds = files.Descriptors();
    return files.OpenError() == 0 &&
           SendFrame(fd, EncodeRequest(SConvertRequest{job, ConversionOptions(), fds.nWrite >= 0}),
                     fds.ToSend());
}

TEST(EngineProtocol, RequestsSurviveTheRoundTrip)
{
    ConversionOptions options;
    // Odd values on purpose: a negative end-of-line, a path with a space, and a password with an
    // embedded NUL and a 0xff byte, built with length 4 so the NUL stays in.
    options.m_nEndOfLine = -7;
    options.m_strOutputDir = "/out dir";
    options.m_strOwnerPassword = std::string("p\0w\xff", 4);
    // Source, output and part path, then part 1 of 3 parts.
    const SConvertJob job{"/a b.pdf", "/a b.txt", "/.a b.txt.host.0123456789abcdef-1.quillon-part", 1, 3};
    for (const bool bWritable : {false, true}) {
        const std::string frame = EncodeRequest(SConvertRequest{job, options, bWritable});
        const auto decoded = DecodeRequest(Payload(frame));
        ASSERT_TRUE(decoded.has_value());
        const auto& request = std::get<SConvertRequest>(*decoded);
        EXPECT_EQ(request.job, job);
        EXPECT_EQ(request.options, options);
        EXPECT_EQ(request.bWritable, bWritable);
        // A read-only request carries one descriptor, a writable one two.
        EXPECT_EQ(DescriptorsOf(request), bWritable ? 2u : 1u);
    }
    // A part outside its document's parts is no request.
    for (const auto& [nPart, nParts] : {std::pair{0, 0}, {3, 3}, {-1, 2}}) {
        const SConvertJob wrong{"/a.pdf", "/a.txt", "/a.txt", nPart, nParts};
        EXPECT_FALSE(DecodeRequest(Payload(EncodeRequest(SConvertRequest{wrong, options}))))
            << nPart << "/" << nParts;
    }
    EXPECT_EQ(
        std::get<SFactsRequest>(*DecodeRequest(Payload(EncodeRequest(SFactsRequest{"/x.pdf"})))).strPath,
        "/x.pdf");
}

TEST(EngineProtocol, EveryOptionCrossesWithItsOwnValue)
{
    // All options are compared at once against the values that were sent.
    const ConversionOptions options = EveryOptionChanged();
    const auto decoded = DecodeRequest(
        Payload(EncodeRequest(SConvertRequest{SConvertJob::InPlace("/a.pdf", "/a.txt"), options})));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(std::get<SConvertRequest>(*decoded).options, options);
}

TEST(EngineProtocol, RepliesSurviveTheRoundTrip)
{
    SDocumentFacts facts;
    facts.bOk = true;
    facts.version = {1, 7};
    facts.nPages = 12;
    facts.firstPageMediaBox = SPageBox{0, 0, 595.276, 841.89};
    facts.bOkToCopy = true;
    // The empty string checks that an empty text survives as its own entry.
    facts.arrDiagnostics = {"Syntax Error: Couldn't find trailer dictionary", ""};
    const auto decodedFacts = std::get<SDocumentFacts>(*DecodeReply(Payload(EncodeReply(facts))));
    EXPECT_EQ(decodedFacts.version.nMajor, 1);
    EXPECT_EQ(decodedFacts.version.nMinor, 7);
    EXPECT_EQ(decodedFacts.nPages, 12);
    EXPECT_DOUBLE_EQ(decodedFacts.firstPageMediaBox->y2, 841.89);
    // bOkToPrint was never set, so it must come back false.
    EXPECT_TRUE(decodedFacts.bOkToCopy && !decodedFacts.bOkToPrint);
    EXPECT_EQ(decodedFacts.arrDiagnostics, facts.arrDiagnostics);
    // Default facts have no media box, and the empty optional must stay empty across the round
    // trip.
    EXPECT_FALSE(
        std::get<SDocumentFacts>(*DecodeReply(Payload(EncodeReply(SDocumentFacts())))).firstPageMediaBox);
    SDocumentFacts locked;
    locked.bNeedsPassword = true;
    EXPECT_TRUE(std::get<SDocumentFacts>(*DecodeReply(Payload(EncodeReply(locked)))).bNeedsPassword);

    const auto outcome = std::get<SFileOutcome>(*DecodeReply(
        Payload(EncodeReply(SFileOutcome{EFileResult::EmptyPageRange, 3, 0, {"Syntax Warning (12): x"}}))));
    EXPECT_EQ(outcome.eResult, EFileResult::EmptyPageRange);
    EXPECT_EQ(outcome.nPageCount, 3);
    EXPECT_EQ(outcome.arrDiagnostics, std::vector<std::string>{"Syntax Warning (12): x"});
    const auto page = std::get<SPageDone>(*DecodeReply(Payload(EncodeReply(SPageDone{42, 800}))));
    EXPECT_EQ(page.nPage, 42);
    EXPECT_EQ(page.nPages, 800);

    // A file that cannot be read carries the system's error number.
    SFileOutcome unread{EFileResult::CannotRead};
    unread.nSystemError = EACCES;
    const auto decodedUnread = std::get<SFileOutcome>(*DecodeReply(Payload(EncodeReply(unread))));
    EXPECT_EQ(decodedUnread.eResult, EFileResult::CannotRead);
    EXPECT_EQ(decodedUnread.nSystemError, EACCES);
    unread.nSystemError = -1;
    EXPECT_FALSE(DecodeReply(Payload(EncodeReply(unread))));

    // These four results must encode and decode unchanged.
    for (const EFileResult eResult : {EFileResult::Converted, EFileResult::NeedsPassword,
                                      EFileResult::UpToDate, EFileResult::EngineFailed}) {
        const std::optional<EngineReply> reply = DecodeReply(Payload(EncodeReply(SFileOutcome{eResult})));
        ASSERT_TRUE(reply.has_value()) << static_cast<int>(eResult);
        EXPECT_EQ(std::get<SFileOutcome>(*reply).eResult, eResult);
    }
}

TEST(EngineProtocol, TextCountsCrossBothWays)
{
    // 12 pages without text and 412 dropped characters out of 40 pages.
    SFileOutcome converted{EFileResult::Converted, 40};
    converted.nPagesWithoutText = 12;
    converted.nDroppedCharacters = 412;
    const auto outcome = std::get<SFileOutcome>(*DecodeReply(Payload(EncodeReply(converted))));
    EXPECT_EQ(outcome.nPagesWithoutText, 12);
    EXPECT_EQ(outcome.nDroppedCharacters, 412);

    const auto request =
        std::get<SFactsRequest>(*DecodeRequest(Payload(EncodeRequest(SFactsRequest{"/x.pdf", true}))));
    EXPECT_EQ(request.strPath, "/x.pdf");
    EXPECT_TRUE(request.bCountPagesWithoutText);

    SDocumentFacts facts;
    facts.bOk = true;
    facts.nPages = 40;
    facts.pagesWithoutText = SPagesWithoutText{12, 40};
    const auto counted = std::get<SDocumentFacts>(*DecodeReply(Payload(EncodeReply(facts))));
    ASSERT_TRUE(counted.pagesWithoutText.has_value());
    EXPECT_EQ(counted.pagesWithoutText->nWithoutText, 12);
    EXPECT_EQ(counted.pagesWithoutText->nPages, 40);
    facts.pagesWithoutText.reset();
    EXPECT_FALSE(std::get<SDocumentFacts>(*DecodeReply(Payload(EncodeReply(facts)))).pagesWithoutText);

    // Negative counts, more pages without text than pages, and a flag that is no flag are refused.
    SFileOutcome negative = converted;
    negative.nDroppedCharacters = -1;
    SFileOutcome negativePages = converted;
    negativePages.nPageCount = INT_MIN;
    SFileOutcome negativeLimit{EFileResult::NoProgress, 1, -30};
    SDocumentFacts tooMany = facts;
    // 41 pages without text out of 40 pages is refused.
    tooMany.pagesWithoutText = SPagesWithoutText{41, 40};
    // The last byte of the payload is overwritten with 2, the flag the comment above calls no
    // flag.
    std::string badFlag = Payload(EncodeRequest(SFactsRequest{"/x.pdf", true}));
    badFlag.back() = 2;
    EXPECT_FALSE(DecodeReply(Payload(EncodeReply(negative))));
    EXPECT_FALSE(DecodeReply(Payload(EncodeReply(negativePages))));
    EXPECT_FALSE(DecodeReply(Payload(EncodeReply(negativeLimit))));
    EXPECT_FALSE(DecodeReply(Payload(EncodeReply(tooMany))));
    EXPECT_FALSE(DecodeRequest(badFlag));
}

TEST(EngineProtocol, DamagedPayloadsAreRefused)
{
    const std::string convert = Payload(
        EncodeRequest(SConvertRequest{SConvertJob::InPlace("/a.pdf", "/a.txt"), ConversionOptions()}));
    const std::string outcome = Payload(EncodeReply(SFileOutcome{EFileResult::Converted, 1, 0}));
    std::string badResult = outcome;
    // Overwriting byte 1, just after the kind byte, turns the result into code 99, which no result
    // has.
    badResult[1] = 99; // no such result
    std::string negativeResult = outcome;
    // The four 0xff bytes make the result -1 as a 32-bit value.
    negativeResult.replace(1, 4, "\xff\xff\xff\xff");
    std::string hugeCount = outcome;
    // The count is little-endian, as the comment's two billion (0x7fffffff) shows, but no text
    // follows it, so the payload ends too soon.
    hugeCount.replace(hugeCount.size() - 4, 4, "\xff\xff\xff\x7f"); // two billion texts, none sent
    // Empty, a lone unknown kind byte, one byte short and one byte extra: the decoder needs
    // exactly the right length.
    const std::vector<std::string> requests = {"", "\x07", convert.substr(0, convert.size() - 1),
                                               convert + "x"};
    for (const std::string& payload : requests) {
        EXPECT_FALSE(DecodeRequest(payload).has_value());
    }
    const std::string pageDone = Payload(EncodeReply(SPageDone{3, 5}));
    // Besides short and long payloads, page 6 of 5 and page 0 are refused: pages run from 1 to
    // nPages.
    const std::vector<std::string> replies = {"",
                                              "\x0b",
                                              outcome.substr(0, 5),
                                              badResult,
                                              negativeResult,
                                              hugeCount,
                                              pageDone.substr(0, 5), // the page count missing
                                              pageDone + "x",
                                              Payload(EncodeReply(SPageDone{6, 5})),
                                              Payload(EncodeReply(SPageDone{0, 5}))};
    for (const std::string& payload : replies) {
        EXPECT_FALSE(DecodeReply(payload).has_value());
    }
}

TEST(EngineProtocol, ServerConvertsWithSignsOfLifeAndStopsOnNonsense)
{
    const CTempDir dir;
    const std::string pdf = WritePdf(dir.File("doc.pdf"), SimpleDoc(2000));
    int fds[2];
    // The server reads and writes on fds[1]; the test plays the program on fds[0].
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    std::thread server([&] { ServeEngineRequests(fds[1], fds[1]); });

    ASSERT_TRUE(SendConversion(fds[0], SConvertJob::InPlace(pdf, dir.File("doc.txt"))));
    std::vector<std::string> replies;
    std::string payload;
    CFrameReader reader(fds[0]);
    // The loop stops at the first read that is not a frame, or right after the outcome.
    while (reader.Read(10000, payload) == EReadStatus::Frame) {
        const EngineReply reply = *DecodeReply(payload);
        if (const auto* pPage = std::get_if<SPageDone>(&reply)) {
            EXPECT_EQ(pPage->nPages, 2000);
            replies.push_back("page " + std::to_string(pPage->nPage));
        } else {
            replies.push_back(std::get<SFileOutcome>(reply).eResult == EFileResult::Converted ? "converted"
                                                                                              : "?");
            break;
        }
    }
    // Pages are reported as signs of life, at most every 50 ms, in order.
    ASSERT_GE(replies.size(), 2u);
    EXPECT_EQ(replies.back(), "converted");
    // All replies but the last are page reports; the comparison parses the number after "page " (5
    // characters), so page 10 sorts after page 9 and the page numbers must not go down.
    EXPECT_TRUE(
        std::is_sorted(replies.begin(), replies.end() - 1, [](const std::string& a, const std::string& b) {
            return std::stoi(a.substr(5)) < std::stoi(b.substr(5));
        }));
    EXPECT_NE(ReadWholeFile(dir.File("doc.txt")).find("Page 2000 line one"), std::string::npos);

    CWireWriter nonsense;
    // 200 is no request kind, so the server stops serving and returns.
    nonsense.U8(200);
    ASSERT_TRUE(SendAll(fds[0], nonsense.Frame()));
    server.join(); // the server gave up on the stream
    close(fds[1]);
    // Once the server has returned and its end is closed, the reader sees Closed rather than a
    // timeout.
    EXPECT_EQ(reader.Read(1000, payload), EReadStatus::Closed);
    close(fds[0]);
}

TEST(EngineProtocol, FrameReaderJoinsSplitFramesAndSplitsJoinedOnes)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    CFrameReader reader(fds[0]);
    const std::string first = EncodeReply(SPageDone{1, 2});
    const std::string second = EncodeReply(SPageDone{2, 2});
    std::string payload;

    // Three bytes are less than the 4-byte length, so Read times out after 50 without giving a
    // frame.
    ASSERT_TRUE(SendAll(fds[1], first.substr(0, 3)));
    EXPECT_EQ(reader.Read(50, payload), EReadStatus::Timeout);
    // The rest of the first frame and all of the second arrive in one send; Read hands them out
    // one at a time.
    ASSERT_TRUE(SendAll(fds[1], first.substr(3) + second));
    ASSERT_EQ(reader.Read(1000, payload), EReadStatus::Frame);
    EXPECT_EQ(std::get<SPageDone>(*DecodeReply(payload)).nPage, 1);
    // The second frame is already in the reader's buffer, so a zero timeout is enough.
    ASSERT_EQ(reader.Read(0, payload), EReadStatus::Frame);
    EXPECT_EQ(std::get<SPageDone>(*DecodeReply(payload)).nPage, 2);

    // A length one past kMaxFrameSize is judged Damaged from the length alone, without waiting for
    // a body.
    const std::uint32_t huge = kMaxFrameSize + 1;
    ASSERT_TRUE(SendAll(fds[1], std::string(reinterpret_cast<const char*>(&huge), sizeof huge)));
    EXPECT_EQ(reader.Read(1000, payload), EReadStatus::Damaged);
    close(fds[1]);
    // A fresh reader sees the closed socket, which the damaged one was not asked to read again.
    CFrameReader fresh(fds[0]);
    EXPECT_EQ(fresh.Read(1000, payload), EReadStatus::Closed);
    close(fds[0]);
}

TEST(EngineProtocol, ServerEmptiesItsUnfinishedOutputWhenTheProgramGoesAway)
{
    const CTempDir dir;
    const std::string pdf = WritePdf(dir.File("big.pdf"), SimpleDoc(3000));
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    std::thread server([&] { ServeEngineRequests(fds[1], fds[1]); });

    ASSERT_TRUE(SendConversion(fds[0], SConvertJob::InPlace(pdf, dir.File("big.txt"))));
    // The program made the output; the helper has begun writing once it has bytes.
    CFrameReader reader(fds[0]);
    std::string payload;
    // The first page report shows the conversion is under way before the program side goes away.
    ASSERT_EQ(reader.Read(30000, payload), EReadStatus::Frame);
    ASSERT_TRUE(std::holds_alternative<SPageDone>(*DecodeReply(payload)));
    // Closing the program's end is the program going away; the server notices and returns, and
    // join waits for that.
    close(fds[0]);
    server.join();
    close(fds[1]);
    // Removing a new output is the program's part; the helper can only empty it. A conversion that
    // ended before its next progress report was due is whole: never half written.
    const std::string left = ReadWholeFile(dir.File("big.txt"));
    // An empty file is what the helper leaves; if it is not empty, the conversion must have
    // finished, and it must then equal a whole conversion made in this process.
    if (!left.empty()) {
        IConvertProgress quiet;
        ASSERT_EQ(ConvertPdfFile(SConvertJob::InPlace(pdf, dir.File("whole.txt")), ConversionOptions(), quiet)
                      .eResult,
                  EFileResult::Converted);
        EXPECT_EQ(left, ReadWholeFile(dir.File("whole.txt")));
    }
}

} // namespace
} // namespace quillon::test
