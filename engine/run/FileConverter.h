// What became of one file of a run, and the interface through which the run has it converted.
#pragma once

#include "engine/run/ConversionOptions.h"
#include "engine/run/OutcomeTable.h"

#include <functional>
#include <string>
#include <vector>

namespace quillon {

struct SFileOutcome {
    EFileResult eResult = EFileResult::Converted;
    int nPageCount = 0; // the document's page count, where it was read
    int nLimit = 0;     // for NoProgress and OutOfMemory: the limit, in seconds or MB
    std::vector<std::string> arrDiagnostics = {}; // the PDF engine's own error texts for the file
    int nPagesWithoutText = 0;                    // converted pages whose text is only white space
    int nDroppedCharacters = 0;                   // characters the text encoding could not write
    int nSystemError = 0;                         // for CannotRead: the errno of opening the file
};

// One conversion as a run asks for it.
struct SConvertJob {
    std::string strPdfPath;
    std::string strOutputPath; // the output's name: what the checks and messages are about
    std::string strWritePath;  // where the bytes go: the output itself, or a part file renamed onto it
    int nPart = 0;             // of a document converted in nParts page ranges, this one
    int nParts = 1;

    // The whole document written straight into its output.
    static SConvertJob InPlace(const std::string& pdfPath, const std::string& outputPath)
    {
        return {pdfPath, outputPath, outputPath};
    }

    // Whether the bytes go straight into the output, with no part file to rename.
    bool WritesInPlace() const { return strWritePath == strOutputPath; }

    bool operator==(const SConvertJob&) const = default;
};

// Told that nDone of the nPages pages a job converts are done, on the converting thread. Told
// at most every so often, so that a small file costs its listener nothing; may be empty.
using PageProgress = std::function<void(int nDone, int nPages)>;

// Converts one file at a time; a run with several lanes has one converter per lane.
class IFileConverter {
public:
    virtual ~IFileConverter() = default;
    // Converts the job with the options, telling onPages how its pages advance; called on a
    // worker thread of the run.
    virtual SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions& options,
                                     const PageProgress& onPages) = 0;
    // The document's page count when it opens without a password, read quickly; 0 when unknown.
    virtual int CountPages(const std::string& /*pdfPath*/) { return 0; }
    // Ends the file in work at once: it ends failed and leaves no output. Any thread.
    virtual void Abort() {}
    // Ends what the converter runs and makes every later call fail at once, starting nothing:
    // for a process about to end. One that starts nothing of its own may leave it. Any thread.
    virtual void Close() {}
};

} // namespace quillon
