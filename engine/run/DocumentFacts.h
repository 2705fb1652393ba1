// What the document summary shows of a PDF, read without passwords.
#pragma once

#include "engine/pdf/PdfDocument.h"

#include <optional>
#include <string>
#include <vector>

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
    std::vector<std::string> arrDiagnostics; // the PDF engine's own error texts, also when bOk is false
};

// Opens the file with no passwords in this process and reads its facts, with Poppler's error texts.
SDocumentFacts ReadDocumentFacts(const std::string& path);

} // namespace quillon
