// The simple HTML file around the extracted text: a head with the title and meta
// lines of the document's Info dictionary, a preformatted body, the closing tags.
// Every wrapper line ends in LF alone; only the text uses the chosen line ends.
// Values and text are escaped, so nothing in a PDF becomes markup in the page.
#pragma once

#include "engine/pdf/PdfDocument.h"
#include "engine/run/TextSettings.h"

#include <string>
#include <string_view>

namespace quillon {

// "<html>\n<head>\n", in UTF-8 the line that names the character set, the meta lines when
// bWithMeta, then "</head>\n<body>\n<pre>\n".
std::string BuildHtmlHead(const CPdfDocument& doc, bool bWithMeta, ETextEncoding eEncoding);

// "</pre>\n</body>\n</html>\n".
std::string_view HtmlTail();

// Appends bytes with '&', '<', '>' and '"' written as entities.
void AppendEscaped(std::string& out, std::string_view bytes);

// Appends before, the Info string re-encoded in eEncoding, and after; nothing when the entry
// is missing or not a string. The string is UTF-16BE when it starts with FE FF. In Latin-1 each
// unit, or each byte of another string, is one code point; in UTF-8 surrogate pairs are
// combined and other strings read in PDFDocEncoding.
void WriteInfoString(std::string& out, const CPdfDocument& doc, const char* key, ETextEncoding eEncoding,
                     std::string_view before, std::string_view after);

// Appends before, the Info date as stored (up to a NUL, without a leading "D:"; in UTF-8 read
// like the other Info strings), and after; nothing when the entry is missing or not a string.
void WriteInfoDate(std::string& out, const CPdfDocument& doc, const char* key, ETextEncoding eEncoding,
                   std::string_view before, std::string_view after);

} // namespace quillon
