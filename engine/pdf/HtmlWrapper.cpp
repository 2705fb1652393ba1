/*
 * Builds the HTML head and tail that wrap the extracted text, and escapes the bytes written
 * between them. The output encoding chooses how each Info string becomes code points. For UTF-8,
 * surrogate pairs are combined and other strings are read in PDFDocEncoding. For Latin-1, bytes or
 * UTF-16 units are taken one by one. CTextEncoder writes each code point, and AppendEscaped
 * escapes the result before it reaches the page.
 */
#include "engine/pdf/HtmlWrapper.h"

#include "engine/pdf/TextEncoding.h"

#include <PDFDocEncoding.h>

#include <vector>

namespace quillon {
namespace {

constexpr unsigned int kReplacementCharacter = 0xFFFD;

bool IsUtf16(const std::string& raw)
{
    // Only the FE FF mark selects UTF-16BE; a string starting FF FE is read byte by byte.
    return raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFE &&
           static_cast<unsigned char>(raw[1]) == 0xFF;
}

// The UTF-16BE units after the byte order mark; an odd last byte gets a low byte of 0.
std::vector<unsigned int> Utf16Units(const std::string& raw)
{
    std::vector<unsigned int> units;
    // Starting at 2 skips the mark; e.g. FE FF 00 41 D8 gives unit 0x0041, then 0xD800 from the
    // odd last byte with a low byte of 0.
    for (std::size_t i = 2; i < raw.size(); i += 2) {
        const unsigned int high = static_cast<unsigned char>(raw[i]);
        const unsigned int low = i + 1 < raw.size() ? static_cast<unsigned char>(raw[i + 1]) : 0;
        units.push_back((high << 8) | low);
    }
    return units;
}

// Latin-1 keeps the older reading, byte or unit one by one: surrogate pairs are not combined.
std::vector<unsigned int> Latin1CodePoints(const std::string& raw)
{
    if (IsUtf16(raw)) {
        return Utf16Units(raw);
    }
    std::vector<unsigned int> codePoints;
    for (const char byte : raw) {
        codePoints.push_back(static_cast<unsigned char>(byte));
    }
    return codePoints;
}

// Every character: surrogate pairs combined, a lone surrogate (which UTF-8 cannot hold) as U+FFFD,
// other strings in PDFDocEncoding (Poppler's table, which leaves a few control bytes at 0: those
// stay as they are).
std::vector<unsigned int> UnicodeCodePoints(const std::string& raw)
{
    std::vector<unsigned int> codePoints;
    if (!IsUtf16(raw)) {
        for (const char byte : raw) {
            const auto value = static_cast<unsigned char>(byte);
            codePoints.push_back(pdfDocEncoding[value] != 0 ? pdfDocEncoding[value] : value);
        }
        return codePoints;
    }
    const std::vector<unsigned int> units = Utf16Units(raw);
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A high surrogate forms a pair only when a low one follows it; e.g. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++i skips the low unit.
        const bool bPair = units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size() &&
                           units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
        if (bPair) {
            codePoints.push_back(0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (units[i] >= 0xD800 && units[i] < 0xE000) {
            codePoints.push_back(kReplacementCharacter);
        } else {
            codePoints.push_back(units[i]);
        }
    }
    return codePoints;
}

std::string ReencodeInfoText(const std::string& raw, ETextEncoding eEncoding)
{
    const CTextEncoder encoder(eEncoding);
    std::string encoded;
    const bool bUtf8 = eEncoding == ETextEncoding::Utf8;
    // UTF-8 output gets full Unicode code points, while Latin-1 output gets the per-byte or
    // per-unit reading.
    for (const unsigned int codePoint : bUtf8 ? UnicodeCodePoints(raw) : Latin1CodePoints(raw)) {
        encoder.Append(encoded, codePoint);
    }
    return encoded;
}

} // namespace

// Single quotes pass through unchanged, so escaped text belongs in element content or
// double-quoted attributes, which is how BuildHtmlHead uses it.
void AppendEscaped(std::string& out, std::string_view bytes)
{
    for (char byte : bytes) {
        switch (byte) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += byte;
        }
    }
}

void WriteInfoString(std::string& out, const CPdfDocument& doc, const char* key, ETextEncoding eEncoding,
                     std::string_view before, std::string_view after)
{
    // A missing entry writes neither before nor after, so no empty tag or meta line appears.
    const std::optional<std::string> value = doc.GetInfoString(key);
    if (!value) {
        return;
    }
    out += before;
    AppendEscaped(out, ReencodeInfoText(*value, eEncoding));
    out += after;
}

void WriteInfoDate(std::string& out, const CPdfDocument& doc, const char* key, ETextEncoding eEncoding,
                   std::string_view before, std::string_view after)
{
    const std::optional<std::string> value = doc.GetInfoString(key);
    if (!value) {
        return;
    }
    // Building the view from c_str() ends it at the first NUL inside the stored value; "D:" is
    // dropped only when present.
    std::string_view date(value->c_str());
    if (date.substr(0, 2) == "D:") {
        date.remove_prefix(2);
    }
    out += before;
    // Latin-1 keeps the date's bytes as stored; UTF-8 must not pass on bytes that are no UTF-8.
    AppendEscaped(out, eEncoding == ETextEncoding::Utf8 ? ReencodeInfoText(std::string(date), eEncoding)
                                                        : std::string(date));
    out += after;
}

std::string BuildHtmlHead(const CPdfDocument& doc, bool bWithMeta, ETextEncoding eEncoding)
{
    std::string head = "<html>\n<head>\n";
    // Only UTF-8 output names its character set; Latin-1 output has no such line.
    if (eEncoding == ETextEncoding::Utf8) {
        head += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n";
    }
    // Meta lines need both the option and an Info dictionary, and they come in a fixed order:
    // title, five strings, then the two dates.
    if (bWithMeta && doc.HasInfoDict()) {
        WriteInfoString(head, doc, "Title", eEncoding, "<title>", "</title>\n");
        WriteInfoString(head, doc, "Subject", eEncoding, "<meta name=\"Subject\" content=\"", "\">\n");
        WriteInfoString(head, doc, "Keywords", eEncoding, "<meta name=\"Keywords\" content=\"", "\">\n");
        WriteInfoString(head, doc, "Author", eEncoding, "<meta name=\"Author\" content=\"", "\">\n");
        WriteInfoString(head, doc, "Creator", eEncoding, "<meta name=\"Creator\" content=\"", "\">\n");
        WriteInfoString(head, doc, "Producer", eEncoding, "<meta name=\"Producer\" content=\"", "\">\n");
        WriteInfoDate(head, doc, "CreationDate", eEncoding, "<meta name=\"CreationDate\" content=\"",
                      "\">\n");
        WriteInfoDate(head, doc, "ModDate", eEncoding, "<meta name=\"ModDate\" content=\"", "\">\n");
    }
    // The head ends by opening <pre>, which HtmlTail closes; text written between them must go
    // through AppendEscaped.
    head += "</head>\n<body>\n<pre>\n";
    return head;
}

std::string_view HtmlTail()
{
    return "</pre>\n</body>\n</html>\n";
}

} // namespace quillon
