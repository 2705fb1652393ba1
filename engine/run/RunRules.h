// The pure rules of a conversion run: which pages, which output file, which
// text settings, which status text, how many files at once.
#pragma once

#include "engine/run/ConversionOptions.h"
#include "engine/run/TextSettings.h"

#include <string>
#include <vector>

namespace quillon {

// The most files a run converts at once, each in a helper process of its own.
constexpr int kMaxParallelConversions = 64;

struct SPageSpan {
    int nFirst = 1;
    int nLast = 0;
    bool IsEmpty() const { return nFirst > nLast; }
};

// The pages to convert of a document of nPages pages: all of them, or the
// selected range clipped to the document.
SPageSpan ComputePageSpan(const ConversionOptions& options, int nPages);

// Part nPart of span cut into nParts runs of pages, the later ones a page longer where
// the pages do not divide evenly; empty when there are fewer pages than parts.
SPageSpan PartOfSpan(SPageSpan span, int nPart, int nParts);

// The text device settings the options ask for.
STextSettings TextSettingsFrom(const ConversionOptions& options);

// The output file of pdfPath: in the output folder when it is set and exists,
// otherwise beside the PDF file; the PDF file's title with ".txt" or ".htm".
std::string MakeOutputPath(const std::string& pdfPath, const ConversionOptions& options);

// The output file of each run file, in list order: MakeOutputPath, except that a later file whose output
// would be another file's gets "NAME (n).EXT" with the smallest n >= 2 no other file of the run has.
// The same list in the same order gives the same names.
std::vector<std::string> MakeRunOutputPaths(const std::vector<std::string>& runFiles,
                                            const ConversionOptions& options);

// "File %d of %d, %d%%" after file index (from 0) of nCount files has been written.
std::string ProgressText(int index, int nCount);

// How many files a run converts at once: the option, or the number of processors for 0.
int ParallelConversions(const ConversionOptions& options);

} // namespace quillon
