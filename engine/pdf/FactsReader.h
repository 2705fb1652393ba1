// Reading the document summary's facts of a PDF with Poppler.
#pragma once

#include "engine/run/DocumentFacts.h"

#include <string>

namespace quillon {

// Opens the file with no passwords in this process and reads its facts, with Poppler's error texts.
SDocumentFacts ReadDocumentFacts(const std::string& path);

} // namespace quillon
