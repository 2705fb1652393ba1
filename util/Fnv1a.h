// The 64-bit FNV-1a hash of bytes: the same value in every build and on every machine, unlike
// std::hash. Not for anything an adversary chooses to collide.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillon {

constexpr std::uint64_t Fnv1a64(std::string_view bytes)
{
    std::uint64_t nHash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        nHash ^= static_cast<unsigned char>(c);
        nHash *= 0x100000001b3ULL;
    }
    return nHash;
}

} // namespace quillon
