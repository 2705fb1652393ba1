// Converting one file with Poppler in this process: in quillon-engine for the
// program, or inside quillon-cli for --in-process.
#pragma once

#include "engine/run/ConversionOptions.h"
#include "engine/run/FileConverter.h"

#include <string>

namespace quillon {

// Told how a conversion advances.
class IConvertProgress {
public:
    virtual ~IConvertProgress() = default;
    // The document passed its checks; the output file is about to be replaced.
    virtual void OnOutputStarted() {}
    virtual void OnPageDone(int /*page*/) {}
};

// Opens, checks and converts one file with Poppler in this process. An existing
// output file is replaced only once the document has passed its checks; a
// failed write leaves no partial output behind. The outcome carries Poppler's error texts.
SFileOutcome ConvertPdfFile(const std::string& pdfPath, const std::string& outputPath,
                            const ConversionOptions& options, IConvertProgress& progress);

class CInProcessConverter : public IFileConverter {
public:
    SFileOutcome ConvertFile(const std::string& pdfPath, const std::string& outputPath,
                             const ConversionOptions& options) override;
};

} // namespace quillon
