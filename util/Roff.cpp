/*
 * Escapes text for roff one byte at a time, remembering whether the next byte starts a line.
 */
#include "util/Roff.h"

namespace quillon {

std::string RoffText(std::string_view text)
{
    std::string roff;
    bool bLineStart = true;
    for (const char c : text) {
        // "\&" is a zero-width character that keeps roff from reading the line as a request.
        if (bLineStart && (c == '.' || c == '\'')) {
            roff += "\\&";
        }
        if (c == '\\') {
            roff += "\\e";
        } else if (c == '-') {
            roff += "\\-";
        } else {
            roff += c;
        }
        // Only a newline makes the next byte a line start; the first byte counts as one too.
        bLineStart = c == '\n';
    }
    return roff;
}

std::string RoffBold(std::string_view text)
{
    return "\\fB" + RoffText(text) + "\\fR";
}

std::string RoffItalic(std::string_view text)
{
    return "\\fI" + RoffText(text) + "\\fR";
}

} // namespace quillon
