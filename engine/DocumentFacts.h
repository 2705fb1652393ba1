// What the document summary shows of a PDF, read without passwords.
#pragma once

#include "engine/PdfDocument.h"

#include <optional>
#include <string>

namespace quillon {

struct SDocumentFacts {
    bool bOk = false;    // false: the file does not open; nothing else is set
    SPdfVersion version; // of the file header
    int nPages = 0;
    std::optional<SPageBox> firstPageMediaBox;
    bool bOkToPrint = false;
    bool bOkToChange = false;
    bool bOkToCopy = false;
    bool bOkToAddNotes = false;
};

// Opens the file with no passwords in this process and reads its facts.
SDocumentFacts ReadDocumentFacts(const std::string& path);

} // namespace quillon
