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
    // nDone of the job's nPages pages are done; told at most every 50 ms, so that a small
    // file costs the listener no extra wake-up. May throw to end the conversion, which leaves
    // no half-written output in place.
    virtual void OnPagesDone(int /*nDone*/, int /*nPages*/) {}
};

// Opens, checks and converts one file, or one part of its pages, with Poppler in this
// process. The checks concern the output's name; the bytes go to the job's write path,
// which is replaced only once the document has passed its checks. A failed write leaves
// no partial file behind. The outcome carries Poppler's error texts.
SFileOutcome ConvertPdfFile(const SConvertJob& job, const ConversionOptions& options,
                            IConvertProgress& progress);

class CInProcessConverter : public IFileConverter {
public:
    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions& options,
                             const PageProgress& onPages) override;
};

} // namespace quillon
