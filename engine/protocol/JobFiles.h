// The files of a conversion, opened by the program so that the engine works on descriptors and
// never opens a path of its own: the PDF for reading, and the bytes' destination for writing.
#pragma once

#include "engine/run/FileConverter.h"
#include "platform/FileSystem.h"
#include "platform/UniqueFd.h"

#include <string>
#include <vector>

namespace quillon {

// The PDF open for reading and the write path open for writing, or -1 where the output may not be
// replaced or would not open: the conversion then ends OutputNotWritable after the document's
// checks. Whoever receives them does not close them.
struct SJobDescriptors {
    int nPdf = -1;
    int nWrite = -1;

    // In the order they travel to the helper.
    std::vector<int> ToSend() const;
};

// Opens a file for reading; a named pipe opens without waiting for a writer.
CUniqueFd OpenForReading(const std::string& path);

class CJobFiles {
public:
    // Opens the PDF, and then, when the output may take the place of what stands at its name, the
    // write path: a part file the run made, or the output in place, created when missing but not
    // emptied (a document that fails its checks leaves an earlier output as it was).
    explicit CJobFiles(const SConvertJob& job);

    // Why the PDF did not open, as errno has it; 0 when it did.
    int OpenError() const { return m_nOpenError; }
    SJobDescriptors Descriptors() const { return {m_pdf.Get(), m_write.Get()}; }
    // What stood at an output written in place before it was opened; nothing for a part file,
    // which the run holds.
    const SFileStamp& OutputBefore() const { return m_before; }
    // After a failed conversion: empties an output begun in place, or removes it when it is new.
    void EmptyUnfinished() const;

private:
    SConvertJob m_job;
    SFileStamp m_before;
    CUniqueFd m_pdf;
    CUniqueFd m_write;
    int m_nOpenError = 0;
};

// The outcome of a job whose PDF did not open.
SFileOutcome CannotReadOutcome(int nError);

} // namespace quillon
