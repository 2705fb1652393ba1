// What the fuzz targets share: a check that ends the process the way libFuzzer counts as a
// crash, a scratch folder, and the seed inputs taken from the values the tests use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::fuzz {

// Prints what failed and aborts, so that libFuzzer keeps the input and a replay test fails.
[[noreturn]] void Fail(const char* szWhat, const char* szFile, int nLine);

// A folder of this process under TMPDIR (or /tmp), made on first use and removed at exit;
// ends in '/'.
const std::string& ScratchDir();

// Writes bytes to a file, replacing it; aborts when it cannot.
void WriteBytes(const std::string& path, std::string_view bytes);
// The whole content of a file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);

// Takes the input apart front to back; every read past the end gives empty values.
class CInputReader {
public:
    CInputReader(const std::uint8_t* data, std::size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size)
    {
    }

    std::uint8_t Byte();
    // A byte giving the length, then that many bytes (fewer at the end).
    std::string_view Chunk();
    // Up to the next '\n' (which is taken and dropped), or the rest.
    std::string_view Line();
    std::string_view Rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

// The frames a frame reader takes from a stream of bytes, and how the stream ended for it.
struct SFrames {
    std::vector<std::string> arrPayloads;
    bool bDamaged = false; // a length beyond the frame-size cap ended the reading
};

// Sends bytes through a socket, shut after them, and reads frames from the other end as both
// processes do, until the reader stops.
SFrames ReadFrames(std::string_view bytes);

// Checks the frames against the bytes they came from: each a length and that payload, in order;
// after them either a length beyond the cap (damaged) or less than a whole frame.
void CheckFraming(std::string_view bytes, const SFrames& frames);

// The seed inputs of a target, built from the values the tests use; none for an unknown target.
std::vector<std::string> SeedsFor(std::string_view target);

} // namespace quillon::fuzz

#define QUILLON_FUZZ_CHECK(condition)                                                                        \
    ((condition) ? void() : quillon::fuzz::Fail(#condition, __FILE__, __LINE__))
