// Reads pages without text by rendering their picture and reading it with Tesseract.
#pragma once

#include "engine/pdf/OcrEngines.h"
#include "engine/pdf/ScannedPageReader.h"
#include "engine/run/ConversionOptions.h"

#include <memory>
#include <string>

namespace quillon {

// A page counts as scanned when it draws a picture; it is rendered in grey at 300 dpi, or less
// so that it stays under 25 megapixels, and read in the language. Throws COcrLanguageError from
// ReadPage when the language does not load. One thread at a time.
class COcrPageReader : public IScannedPageReader {
public:
    explicit COcrPageReader(std::string strLanguage) : m_session(std::move(strLanguage)) {}

    std::string ReadPage(PDFDoc& doc, int nPage) override;

private:
    COcrSession m_session;
};

// The reader a conversion with the options uses; nullptr unless they read scanned pages.
std::unique_ptr<IScannedPageReader> MakeScannedPageReader(const ConversionOptions& options);

} // namespace quillon
