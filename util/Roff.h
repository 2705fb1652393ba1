// Text for the source of a man page: roff takes a backslash as an escape, '-' as a hyphen
// rather than the minus sign of an option, and a line that starts with '.' or '\'' as a request.
#pragma once

#include <string>
#include <string_view>

namespace quillon {

// text as roff prints it, in the current font; line ends are kept.
std::string RoffText(std::string_view text);

// text in bold (\fB...\fR), escaped as RoffText does.
std::string RoffBold(std::string_view text);

// text in italics (\fI...\fR), escaped as RoffText does.
std::string RoffItalic(std::string_view text);

} // namespace quillon
