/*
 * Turns Unicode code points into bytes through Poppler's Unicode maps, decodes UTF-8 into code
 * points with U+FFFD for bad bytes, and tells white space apart. One process-wide state, guarded
 * by a single mutex and condition variable, counts the holders of Poppler's global text encoding
 * and those waiting to switch it. Each CTextEncodingHold joins that count in its constructor and
 * leaves it in its destructor, and the encoding in globalParams is written only when a hold finds
 * no other holder.
 */
#include "engine/pdf/TextEncoding.h"

#include <GlobalParams.h>
#include <UnicodeMap.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace quillon {
namespace {

const char* PopplerName(ETextEncoding eEncoding)
{
    // Any value but Utf8 gets Poppler's Latin1 map.
    return eEncoding == ETextEncoding::Utf8 ? "UTF-8" : "Latin1";
}

// Who holds Poppler's text encoding, and who waits to change it.
struct SEncodingState {
    std::mutex mutex;
    std::condition_variable changed;
    ETextEncoding eCurrent = ETextEncoding::Latin1; // while nHolders > 0
    int nHolders = 0;
    int nWaitingToChange = 0;
};

SEncodingState& EncodingState()
{
    // Built on first use; the language makes that first construction thread-safe.
    static SEncodingState state;
    return state;
}

// The code point of the multi-byte sequence that starts bytes; none when it is not valid
// UTF-8 (overlong forms and surrogates included).
std::optional<unsigned int> DecodeSequence(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    // 0xC0 and 0xC1 could only start overlong two-byte forms, and leads from 0xF5 up would pass
    // U+10FFFF, so both get length 0, as do stray trail bytes 0x80 to 0xBF.
    const std::size_t nLength = lead >= 0xC2 && lead < 0xE0   ? 2
                                : lead >= 0xE0 && lead < 0xF0 ? 3
                                : lead >= 0xF0 && lead < 0xF5 ? 4
                                                              : 0;
    if (nLength == 0 || bytes.size() < nLength) {
        return std::nullopt;
    }
    // Keeps the lead's payload bits: 0x7F >> 2 is 0x1F for a two-byte lead, so "C3 A9" gives 0x03,
    // then (0x03 << 6) | 0x29 = U+00E9.
    unsigned int codePoint = lead & (0x7Fu >> nLength);
    for (std::size_t k = 1; k < nLength; ++k) {
        const auto trail = static_cast<unsigned char>(bytes[k]);
        if ((trail & 0xC0) != 0x80) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6) | (trail & 0x3Fu);
    }
    // Indexed by length: "E0 80 80" decodes to 0, below 0x800, so the overlong form is refused.
    static constexpr unsigned int kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[nLength] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    return codePoint;
}

} // namespace

CTextEncoder::CTextEncoder(ETextEncoding eEncoding)
    : m_pMap(globalParams->getUnicodeMap(PopplerName(eEncoding)))
{
    if (m_pMap == nullptr) {
        throw std::runtime_error(std::string("the text encoding ") + PopplerName(eEncoding) +
                                 " is not available");
    }
}

bool CTextEncoder::Append(std::string& out, unsigned int codePoint) const
{
    std::array<char, 8> buffer{};
    // mapUnicode gives the number of bytes written, 0 when the map has no form.
    const int nBytes = m_pMap->mapUnicode(codePoint, buffer.data(), buffer.size());
    out.append(buffer.data(), static_cast<std::size_t>(nBytes));
    return nBytes > 0;
}

bool CTextEncoder::HasForm(unsigned int codePoint) const
{
    std::array<char, 8> buffer{};
    return m_pMap->mapUnicode(codePoint, buffer.data(), buffer.size()) > 0;
}

CTextEncodingHold::CTextEncodingHold(ETextEncoding eEncoding)
{
    SEncodingState& state = EncodingState();
    std::unique_lock lock(state.mutex);
    // A newcomer of the current encoding also waits while someone waits to change it, so a steady
    // stream of same-encoding holds cannot keep a change out.
    if (state.eCurrent != eEncoding || state.nWaitingToChange > 0) {
        const bool bChange = state.eCurrent != eEncoding;
        state.nWaitingToChange += bChange ? 1 : 0;
        state.changed.wait(lock, [&] {
            // With no holders the encoding is free to set; otherwise only a matching hold may
            // join, and only once no change is pending.
            return state.nHolders == 0 || (state.eCurrent == eEncoding && state.nWaitingToChange == 0);
        });
        state.nWaitingToChange -= bChange ? 1 : 0;
    }
    // The first holder sets the encoding, whatever the parameters were created with.
    if (state.nHolders == 0) {
        globalParams->setTextEncoding(PopplerName(eEncoding));
        state.eCurrent = eEncoding;
    }
    ++state.nHolders;
}

CTextEncodingHold::~CTextEncodingHold()
{
    SEncodingState& state = EncodingState();
    {
        const std::lock_guard lock(state.mutex);
        --state.nHolders;
    }
    // Every waiter rechecks its predicate: a drop to zero holders can let in a waiter of either
    // encoding.
    state.changed.notify_all();
}

std::vector<unsigned int> DecodeUtf8(std::string_view utf8)
{
    constexpr unsigned int kReplacement = 0xFFFD;
    std::vector<unsigned int> codePoints;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t nLength = 1;
        unsigned int codePoint = kReplacement;
        if (lead < 0x80) {
            codePoint = lead;
        } else if (const std::optional<unsigned int> decoded = DecodeSequence(utf8.substr(i))) {
            codePoint = *decoded;
            // Overlong forms are refused, so the value alone fixes the length, e.g. U+00E9 was two
            // bytes.
            nLength = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
        }
        codePoints.push_back(codePoint);
        i += nLength;
    }
    return codePoints;
}

bool IsBlank(unsigned int codePoint)
{
    switch (codePoint) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        // U+2000 to U+200A are the fixed-width spaces.
        return codePoint >= 0x2000 && codePoint <= 0x200A;
    }
}

} // namespace quillon
