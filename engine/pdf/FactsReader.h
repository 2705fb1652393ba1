// Reading the document summary's facts of a PDF with Poppler.
#pragma once

#include "engine/run/DocumentFacts.h"

#include <string>

namespace quillon {

// Opens the file open at pdfFd with no passwords in this process and reads its facts, with Poppler's
// error texts; with bCountPagesWithoutText also extracts the text of every page to count those without.
SDocumentFacts ReadDocumentFacts(int pdfFd, bool bCountPagesWithoutText = false);
// The same for a file opened here as the program opens it for its helper; bOk false when it does not open.
SDocumentFacts ReadDocumentFacts(const std::string& path, bool bCountPagesWithoutText = false);

} // namespace quillon
