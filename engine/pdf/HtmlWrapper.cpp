#include "engine/pdf/HtmlWrapper.h"

#include "engine/pdf/EngineGlobals.h"

namespace quillon {
namespace {

std::string ReencodeInfoText(const std::string& raw)
{
    std::string encoded;
    const bool bUtf16 = raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFE &&
                        static_cast<unsigned char>(raw[1]) == 0xFF;
    if (!bUtf16) {
        for (char byte : raw) {
            encoded += EncodeCodePoint(static_cast<unsigned char>(byte));
        }
        return encoded;
    }
    // Each unit on its own: surrogate pairs are not combined, and an odd last byte gets a low byte of 0.
    for (std::size_t i = 2; i < raw.size(); i += 2) {
        const unsigned int high = static_cast<unsigned char>(raw[i]);
        const unsigned int low = i + 1 < raw.size() ? static_cast<unsigned char>(raw[i + 1]) : 0;
        encoded += EncodeCodePoint((high << 8) | low);
    }
    return encoded;
}

} // namespace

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

void WriteInfoString(std::string& out, const CPdfDocument& doc, const char* key, std::string_view before,
                     std::string_view after)
{
    const std::optional<std::string> value = doc.GetInfoString(key);
    if (!value) {
        return;
    }
    out += before;
    AppendEscaped(out, ReencodeInfoText(*value));
    out += after;
}

void WriteInfoDate(std::string& out, const CPdfDocument& doc, const char* key, std::string_view before,
                   std::string_view after)
{
    const std::optional<std::string> value = doc.GetInfoString(key);
    if (!value) {
        return;
    }
    std::string_view date(value->c_str());
    if (date.substr(0, 2) == "D:") {
        date.remove_prefix(2);
    }
    out += before;
    AppendEscaped(out, date);
    out += after;
}

std::string BuildHtmlHead(const CPdfDocument& doc, bool bWithMeta)
{
    std::string head = "<html>\n<head>\n";
    if (bWithMeta && doc.HasInfoDict()) {
        WriteInfoString(head, doc, "Title", "<title>", "</title>\n");
        WriteInfoString(head, doc, "Subject", "<meta name=\"Subject\" content=\"", "\">\n");
        WriteInfoString(head, doc, "Keywords", "<meta name=\"Keywords\" content=\"", "\">\n");
        WriteInfoString(head, doc, "Author", "<meta name=\"Author\" content=\"", "\">\n");
        WriteInfoString(head, doc, "Creator", "<meta name=\"Creator\" content=\"", "\">\n");
        WriteInfoString(head, doc, "Producer", "<meta name=\"Producer\" content=\"", "\">\n");
        WriteInfoDate(head, doc, "CreationDate", "<meta name=\"CreationDate\" content=\"", "\">\n");
        WriteInfoDate(head, doc, "ModDate", "<meta name=\"ModDate\" content=\"", "\">\n");
    }
    head += "</head>\n<body>\n<pre>\n";
    return head;
}

std::string_view HtmlTail()
{
    return "</pre>\n</body>\n</html>\n";
}

} // namespace quillon
