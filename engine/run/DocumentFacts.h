// What the document summary shows of a PDF, read without passwords.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillon {

// A PDF version, 1.4 as major 1 and minor 4.
struct SPdfVersion {
    int nMajor = 0;
    int nMinor = 0;
};

// A page box in points, as stored in the file.
struct SPageBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Of nPages pages whose text was extracted, nWithoutText have nothing but white space.
struct SPagesWithoutText {
    int nWithoutText = 0;
    int nPages = 0;
};

struct SDocumentFacts {
    bool bOk = false;            // false: the file does not open; only the next and the diagnostics are set
    bool bNeedsPassword = false; // with bOk false: it is encrypted and opens only with a password
    SPdfVersion version;         // of the file header
    int nPages = 0;
    std::optional<SPageBox> firstPageMediaBox;
    bool bOkToPrint = false;
    bool bOkToChange = false;
    bool bOkToCopy = false;
    bool bOkToAddNotes = false;
    std::optional<SPagesWithoutText> pagesWithoutText; // when the text was extracted
    std::vector<std::string> arrDiagnostics; // the PDF engine's own error texts, also when bOk is false
};

} // namespace quillon
