// Converting one file with Poppler in this process: in quillon-engine for the
// program, or inside quillon-cli for --in-process.
#pragma once

#include "engine/protocol/JobFiles.h"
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

// Checks and converts one file, or one part of its pages, with Poppler in this process, from
// the descriptors the program opened; no path of the job is opened here. The write path is
// emptied only once the document has passed its checks, and a failed write leaves it empty. The
// outcome carries Poppler's error texts.
SFileOutcome ConvertPdfFile(const SConvertJob& job, SJobDescriptors fds, const ConversionOptions& options,
                            IConvertProgress& progress);

// Opens the job's files as the program does for its helper and converts them in this process; a
// failed conversion leaves no output begun in place (one that was new is removed).
SFileOutcome ConvertPdfFile(const SConvertJob& job, const ConversionOptions& options,
                            IConvertProgress& progress);

class CInProcessConverter : public IFileConverter {
public:
    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions& options,
                             const PageProgress& onPages) override;
};

} // namespace quillon
