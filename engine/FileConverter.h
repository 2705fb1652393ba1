// Converting one file of a run, and the interface through which the run asks for it.
#pragma once

#include "engine/ConversionOptions.h"

#include <functional>
#include <string>

namespace quillon {

// What happened to one file; the run's messages and the exit codes come from it.
enum class EFileResult {
    Converted,
    NotValidPdf,       // cannot be opened, not a PDF, or the passwords do not open it
    CopyNotAllowed,    // copying forbidden and the owner password not given
    EmptyPageRange,    // the page range holds no page of the document
    OutputNotWritable, // the output file cannot be created or written
};

struct SFileOutcome {
    EFileResult eResult = EFileResult::Converted;
    int nPageCount = 0; // the document's page count, where it was read
};

class IFileConverter {
public:
    virtual ~IFileConverter() = default;
    // Converts pdfPath into outputPath with the options; called on the run's worker thread.
    virtual SFileOutcome ConvertFile(const std::string& pdfPath, const std::string& outputPath,
                                     const ConversionOptions& options) = 0;
};

// Opens, checks and converts one file with Poppler in this process. An existing
// output file is replaced only once the document has passed its checks; a
// failed write leaves no partial output behind. pageDone is told after each page.
SFileOutcome ConvertPdfFile(const std::string& pdfPath, const std::string& outputPath,
                            const ConversionOptions& options, const std::function<void(int)>& pageDone);

class CInProcessConverter : public IFileConverter {
public:
    SFileOutcome ConvertFile(const std::string& pdfPath, const std::string& outputPath,
                             const ConversionOptions& options) override;
};

} // namespace quillon
