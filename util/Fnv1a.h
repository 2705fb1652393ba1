// The 64-bit FNV-1a hash of bytes, and its text: the same value in every build and on every
// machine, unlike std::hash. Not for anything an adversary chooses to collide.
#pragma once

#include <cstdint>
#include <string>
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

// A 64-bit value as sixteen lower-case hex digits, leading zeros kept, so that one value always
// reads the same in names and records.
inline std::string HexDigits64(std::uint64_t nValue)
{
    std::string digits(16, '0');
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, nValue >>= 4) {
        *it = "0123456789abcdef"[nValue & 0xf];
    }
    return digits;
}

} // namespace quillon
