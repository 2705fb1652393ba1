// Reads the text of a page that has none in its content, such as a scanned page.
#pragma once

#include <string>

class PDFDoc;

namespace quillon {

class IScannedPageReader {
public:
    virtual ~IScannedPageReader() = default;
    // The text read from the picture of page nPage (1-based), in UTF-8 with '\n' line ends; empty
    // when the page draws no picture or nothing could be read.
    virtual std::string ReadPage(PDFDoc& doc, int nPage) = 0;
};

} // namespace quillon
