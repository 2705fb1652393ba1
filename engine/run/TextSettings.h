// How the text of a document is laid out: the settings the run takes from its
// options and hands to the text extraction.
#pragma once

namespace quillon {

enum class EEndOfLine { Dos, Unix, Mac };

enum class ETextEncoding { Latin1, Utf8 };

struct STextSettings {
    bool bPhysicalLayout = true;
    bool bRawOrder = false;
    EEndOfLine eEndOfLine = EEndOfLine::Dos;
    bool bPageBreaks = true;
    ETextEncoding eEncoding = ETextEncoding::Latin1;
};

} // namespace quillon
