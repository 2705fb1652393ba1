// The sandbox messages between the program and quillon-engine.
#include "engine/protocol/EngineProtocol.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon::test {
namespace {

// Drops the first sizeof(std::uint32_t) bytes, the frame's header, so the decoders see only the
// payload.
std::string Payload(const std::string& frame)
{
    return frame.substr(sizeof(std::uint32_t));
}

TEST(SandboxProtocol, ProbesAndAnswersSurviveTheRoundTripAndNonsenseIsRefused)
{
    // Every probe value from 0 through kLastSandboxProbe must come back with the same probe and
    // path.
    for (int probe = 0; probe <= kLastSandboxProbe; ++probe) {
        const SSandboxRequest request{static_cast<ESandboxProbe>(probe), "/home/u/.ssh/id_rsa"};
        const auto decoded = DecodeRequest(Payload(EncodeRequest(request)));
        ASSERT_TRUE(decoded && std::holds_alternative<SSandboxRequest>(*decoded)) << probe;
        EXPECT_EQ(std::get<SSandboxRequest>(*decoded).eProbe, request.eProbe);
        EXPECT_EQ(std::get<SSandboxRequest>(*decoded).strPath, request.strPath);
    }
    // Values one below and one above that range still encode, but decoding them must give nothing.
    for (const int probe : {-1, kLastSandboxProbe + 1}) {
        EXPECT_FALSE(
            DecodeRequest(Payload(EncodeRequest(SSandboxRequest{static_cast<ESandboxProbe>(probe), ""}))))
            << probe;
    }
    // This reply is decoded field by field: the level text, Landlock ABI 7 and allowed.
    const SSandboxReply reply{"landlock 7, seccomp, no network", 7, true};
    const auto decoded = DecodeReply(Payload(EncodeReply(reply)));
    ASSERT_TRUE(decoded && std::holds_alternative<SSandboxReply>(*decoded));
    EXPECT_EQ(std::get<SSandboxReply>(*decoded).strLevel, reply.strLevel);
    EXPECT_EQ(std::get<SSandboxReply>(*decoded).nLandlockAbi, 7);
    EXPECT_TRUE(std::get<SSandboxReply>(*decoded).bAllowed);
    // An answer byte other than 0 or 1, a negative ABI, or bytes left over.
    std::string wrong = Payload(EncodeReply(reply));
    // This relies on the answer byte being the last byte of an encoded reply.
    wrong.back() = 2;
    EXPECT_FALSE(DecodeReply(wrong));
    // An ABI of -1 encodes, but the decoder refuses it.
    EXPECT_FALSE(DecodeReply(Payload(EncodeReply(SSandboxReply{"x", -1, false}))));
    // One extra trailing byte makes an otherwise valid reply fail to decode.
    EXPECT_FALSE(DecodeReply(Payload(EncodeReply(reply)) + "x"));
}

} // namespace
} // namespace quillon::test
