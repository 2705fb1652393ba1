// What became of one file of a run, and the interface through which the run has it converted.
#pragma once

#include "engine/run/ConversionOptions.h"

#include <string>
#include <vector>

namespace quillon {

// What happened to one file; the run's messages and the exit codes come from it.
enum class EFileResult {
    Converted,
    NotValidPdf,       // cannot be opened, not a PDF, or the passwords do not open it
    CopyNotAllowed,    // copying forbidden and the owner password not given
    EmptyPageRange,    // the page range holds no page of the document
    OutputNotWritable, // the output file cannot be created or written
    NoProgress,        // the engine finished no page within the time limit
    OutOfMemory,       // the engine needed more memory than its limit
    EngineFailed,      // the engine crashed or ended abnormally
};

struct SFileOutcome {
    EFileResult eResult = EFileResult::Converted;
    int nPageCount = 0; // the document's page count, where it was read
    int nLimit = 0;     // for NoProgress and OutOfMemory: the limit, in seconds or MB
    std::vector<std::string> arrDiagnostics = {}; // the PDF engine's own error texts for the file
};

class IFileConverter {
public:
    virtual ~IFileConverter() = default;
    // Converts pdfPath into outputPath with the options; called on the run's worker thread.
    virtual SFileOutcome ConvertFile(const std::string& pdfPath, const std::string& outputPath,
                                     const ConversionOptions& options) = 0;
};

} // namespace quillon
