// The program's side of the helper's replies: frames read from the helper's socket and decoded,
// and, when the first byte is 1 modulo 8, the whole stream sent by a stand-in helper
// (quillon-fuzz-reply-helper) through the converter, which must take a finished file's outcome
// and end the helper as failed on anything else, never hang or crash.
#include "engine/protocol/EngineProtocol.h"
#include "engine/protocol/HelperConverter.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <utility>

namespace quillon::fuzz {
namespace {

// A decoded reply encodes again to a frame of the same size, and that frame decodes to the same encoding.
void CheckReply(const std::string& payload, const EngineReply& reply)
{
    const std::string frame = EncodeReply(reply);
    QUILLON_FUZZ_CHECK(frame.size() == sizeof(std::uint32_t) + payload.size());
    const std::optional<EngineReply> again =
        DecodeReply(std::string_view(frame).substr(sizeof(std::uint32_t)));
    QUILLON_FUZZ_CHECK(again.has_value() && EncodeReply(*again) == frame);
    if (const auto* pPage = std::get_if<SPageDone>(&reply)) {
        QUILLON_FUZZ_CHECK(pPage->nPage >= 1 && pPage->nPage <= pPage->nPages);
    }
}

bool SameOutcome(const SFileOutcome& a, const SFileOutcome& b)
{
    return a.eResult == b.eResult && a.nPageCount == b.nPageCount && a.nLimit == b.nLimit &&
           a.arrDiagnostics == b.arrDiagnostics;
}

// What a conversion should come to on these replies: the pages told, then the first outcome, or
// EngineFailed when anything else comes first. nNext is where the stream goes on.
struct SExpected {
    std::vector<std::pair<int, int>> arrPages;
    SFileOutcome outcome{EFileResult::EngineFailed};
    bool bHelperLives = false;
    std::size_t nNext = 0;
};

SExpected ExpectConversion(const std::vector<std::optional<EngineReply>>& replies)
{
    SExpected expected;
    for (const std::optional<EngineReply>& reply : replies) {
        if (const auto* pPage = reply ? std::get_if<SPageDone>(&*reply) : nullptr) {
            expected.arrPages.emplace_back(pPage->nPage, pPage->nPages);
            ++expected.nNext;
            continue;
        }
        if (const auto* pOutcome = reply ? std::get_if<SFileOutcome>(&*reply) : nullptr) {
            expected.outcome = *pOutcome;
            expected.bHelperLives = true;
            ++expected.nNext;
        }
        break;
    }
    return expected;
}

// The page count a facts request should get from the reply at nAt: the facts' when they are
// facts of an open document, otherwise 0.
int ExpectPageCount(const std::vector<std::optional<EngineReply>>& replies, std::size_t nAt)
{
    const auto* pFacts =
        nAt < replies.size() && replies[nAt] ? std::get_if<SDocumentFacts>(&*replies[nAt]) : nullptr;
    return pFacts != nullptr && pFacts->bOk ? pFacts->nPages : 0;
}

void ThroughConverter(std::string_view bytes, const std::vector<std::optional<EngineReply>>& replies)
{
    static const std::string strReplies = [] {
        const std::string path = ScratchDir() + "replies";
        setenv("QUILLON_FUZZ_REPLIES", path.c_str(), 1);
        // The program opens the document before it asks; what it holds, the stand-in never reads.
        WriteBytes(ScratchDir() + "in.pdf", "");
        return path;
    }();
    WriteBytes(strReplies, bytes);
    CHelperConverter converter(QUILLON_FUZZ_REPLY_HELPER, SEngineLimits{});
    std::vector<std::pair<int, int>> arrPages;
    const SFileOutcome outcome = converter.ConvertFile(
        SConvertJob::InPlace(ScratchDir() + "in.pdf", ScratchDir() + "out.txt"), ConversionOptions(),
        [&arrPages](int nDone, int nPages) { arrPages.emplace_back(nDone, nPages); });
    const SExpected expected = ExpectConversion(replies);
    QUILLON_FUZZ_CHECK(SameOutcome(outcome, expected.outcome));
    QUILLON_FUZZ_CHECK(arrPages == expected.arrPages);
    QUILLON_FUZZ_CHECK((converter.HelperProcessId() != 0) == expected.bHelperLives);
    // The same helper answers the next request from where its stream went on; a new one from the start.
    const int nPages = converter.CountPages(ScratchDir() + "in.pdf");
    QUILLON_FUZZ_CHECK(nPages == ExpectPageCount(replies, expected.bHelperLives ? expected.nNext : 0));
}

} // namespace
} // namespace quillon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillon;
    using namespace quillon::fuzz;
    CInputReader input(data, size);
    // Rarely, since a helper process costs a hundred times the decoding.
    const bool bThroughConverter = (input.Byte() & 7) == 1;
    const std::string_view bytes = input.Rest();
    const SFrames frames = ReadFrames(bytes);
    CheckFraming(bytes, frames);
    std::vector<std::optional<EngineReply>> replies;
    for (const std::string& payload : frames.arrPayloads) {
        replies.push_back(DecodeReply(payload));
        if (replies.back()) {
            CheckReply(payload, *replies.back());
        }
    }
    if (bThroughConverter) {
        ThroughConverter(bytes, replies);
    }
    return 0;
}
