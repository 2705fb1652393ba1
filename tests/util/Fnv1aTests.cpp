// The hash is the published 64-bit FNV-1a, so a record made by one build reads the same in every other.
#include "util/Fnv1a.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(Fnv1aTest, GivesThePublishedValues)
{
    const struct {
        std::string_view bytes;
        std::uint64_t nHash;
    } arrCases[] = {
        {"", 0xcbf29ce484222325ULL},
        {"a", 0xaf63dc4c8601ec8cULL},
        {"foobar", 0x85944171f73967e8ULL},
        {std::string_view("\xff\x00", 2), 0x0a99a607b6f60beaULL}, // bytes above 0x7f count unsigned
    };
    for (const auto& c : arrCases) {
        EXPECT_EQ(Fnv1a64(c.bytes), c.nHash) << c.bytes;
    }
}

} // namespace
} // namespace quillon
