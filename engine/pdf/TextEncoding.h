// The text encodings a run writes in: Unicode code points into bytes, and the hold on
// the one encoding that Poppler's text device reads from its process-wide parameters.
#pragma once

#include "engine/run/TextSettings.h"

#include <string>
#include <string_view>
#include <vector>

class UnicodeMap;

namespace quillon {

// Writes code points in one encoding through Poppler's map of it. Any thread, while a
// CEngineGlobals exists.
class CTextEncoder {
public:
    explicit CTextEncoder(ETextEncoding eEncoding);

    // Appends the bytes of codePoint; false, appending nothing, when the encoding has no form for it.
    bool Append(std::string& out, unsigned int codePoint) const;
    // Whether the encoding has a form for codePoint.
    bool HasForm(unsigned int codePoint) const;

private:
    const UnicodeMap* m_pMap;
};

// Holds Poppler's text encoding at eEncoding while the object lives. Poppler's text device
// reads the encoding from its process-wide parameters without a lock, so the encoding
// changes only while nobody holds it: holds of one encoding share it, and a hold of the
// other waits until they end. Whoever waits for a change goes first, so neither starves.
class CTextEncodingHold {
public:
    explicit CTextEncodingHold(ETextEncoding eEncoding);
    ~CTextEncodingHold();
    CTextEncodingHold(const CTextEncodingHold&) = delete;
    CTextEncodingHold& operator=(const CTextEncodingHold&) = delete;
};

// The code points of UTF-8 text; a byte that starts no valid sequence gives U+FFFD.
std::vector<unsigned int> DecodeUtf8(std::string_view utf8);

// Whether a code point is white space.
bool IsBlank(unsigned int codePoint);

} // namespace quillon
