#include "engine/pdf/PdfConverter.h"

#include "engine/pdf/EngineDiagnostics.h"
#include "engine/pdf/HtmlWrapper.h"
#include "engine/pdf/OcrPageReader.h"
#include "engine/pdf/OutputFile.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/run/PartFiles.h"
#include "engine/run/RunRules.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace quillon {
namespace {

// Whether the output may take the place of whatever stands at its name. A read-only file keeps
// its protection, and the PDF itself is never written: emptying the file it reads from would pull
// the document from under Poppler.
bool MayReplace(const SConvertJob& job)
{
    std::error_code ec;
    if (std::filesystem::equivalent(job.strPdfPath, job.strOutputPath, ec) ||
        std::filesystem::equivalent(job.strPdfPath, job.strWritePath, ec)) {
        return false;
    }
    return !PathExists(job.strOutputPath) || access(job.strOutputPath.c_str(), W_OK) == 0;
}

// Why the file cannot be opened for reading, as errno has it; 0 when it can. A named pipe opens
// without waiting for a writer.
int OpenError(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return errno;
    }
    close(fd);
    return 0;
}

// Passes every so often on how many of a span's pages are done.
class CPagePacer {
public:
    CPagePacer(SPageSpan span, IConvertProgress& progress) : m_span(span), m_progress(progress) {}

    void OnPage(int page)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastTold >= kInterval) {
            m_progress.OnPagesDone(page - m_span.nFirst + 1, m_span.nLast - m_span.nFirst + 1);
            m_lastTold = now;
        }
    }

private:
    static constexpr std::chrono::milliseconds kInterval{50};

    SPageSpan m_span;
    IConvertProgress& m_progress;
    std::chrono::steady_clock::time_point m_lastTold = std::chrono::steady_clock::now();
};

bool WriteOutput(const CPdfDocument& doc, const SConvertJob& job, SPageSpan span,
                 const ConversionOptions& options, IConvertProgress& progress, STextCounts& counts)
{
    const STextSettings settings = TextSettingsFrom(options);
    COutputFile file(job.strWritePath,
                     job.WritesInPlace() ? COutputFile::EOpen::Create : COutputFile::EOpen::Existing);
    if (!file.IsOpen()) {
        return false;
    }
    const bool bHtml = WritesHtml(options);
    if (bHtml && job.nPart == 0) {
        file.Write(BuildHtmlHead(doc, WritesHtmlMeta(options), settings.eEncoding));
    }
    std::string escaped;
    const CPdfDocument::TextSink sink = [&](const char* bytes, int length) {
        if (!bHtml) {
            file.Write(std::string_view(bytes, static_cast<std::size_t>(length)));
            return;
        }
        escaped.clear();
        AppendEscaped(escaped, std::string_view(bytes, static_cast<std::size_t>(length)));
        file.Write(escaped);
    };
    CPagePacer pacer(span, progress);
    const std::unique_ptr<IScannedPageReader> pScannedPageReader = MakeScannedPageReader(options);
    counts = doc.ExtractText(span.nFirst, span.nLast, settings, pScannedPageReader.get(), sink,
                             [&pacer](int page) { pacer.OnPage(page); });
    if (bHtml && job.nPart == job.nParts - 1) {
        file.Write(HtmlTail());
    }
    return file.Close();
}

// An output begun in place is left empty, not half written (removed only when it is new): it may
// be a link, or stand in a folder the user cannot write. A part file is the run's, which holds it
// locked until it removes it.
void EmptyUnfinished(const SConvertJob& job, const SFileStamp& before)
{
    if (job.WritesInPlace()) {
        EmptyUnfinishedOutput(job.strWritePath, before);
    }
}

SFileOutcome ConvertChecked(const SConvertJob& job, const ConversionOptions& options,
                            IConvertProgress& progress)
{
    if (const int nError = OpenError(job.strPdfPath); nError != 0) {
        SFileOutcome outcome{EFileResult::CannotRead};
        outcome.nSystemError = nError;
        return outcome;
    }
    const CPdfDocument doc(job.strPdfPath, options.m_strOwnerPassword, options.m_strUserPassword);
    if (!doc.IsOk()) {
        return {doc.NeedsPassword() ? EFileResult::NeedsPassword : EFileResult::NotValidPdf};
    }
    if (!doc.OkToCopy()) {
        return {EFileResult::CopyNotAllowed};
    }
    const int nPages = doc.GetNumPages();
    const SPageSpan span = ComputePageSpan(options, nPages);
    if (span.IsEmpty()) {
        return {EFileResult::EmptyPageRange, nPages};
    }
    if (!MayReplace(job)) {
        return {EFileResult::OutputNotWritable, nPages};
    }
    const SFileStamp before = SFileStamp::OfTarget(job.strWritePath);
    STextCounts counts;
    bool bWritten = false;
    try {
        bWritten = WriteOutput(doc, job, PartOfSpan(span, job.nPart, job.nParts), options, progress, counts);
    } catch (const COcrLanguageError& error) {
        EmptyUnfinished(job, before);
        return {EFileResult::EngineFailed, nPages, 0, {error.what()}};
    } catch (...) {
        EmptyUnfinished(job, before);
        throw;
    }
    if (!bWritten) {
        EmptyUnfinished(job, before);
        return {EFileResult::OutputNotWritable, nPages};
    }
    SFileOutcome outcome{EFileResult::Converted, nPages};
    outcome.nPagesWithoutText = counts.nPagesWithoutText;
    outcome.nDroppedCharacters = counts.nDroppedCharacters;
    return outcome;
}

} // namespace

SFileOutcome ConvertPdfFile(const SConvertJob& job, const ConversionOptions& options,
                            IConvertProgress& progress)
{
    const CDiagnosticsCapture diagnostics;
    SFileOutcome outcome = ConvertChecked(job, options, progress);
    const std::vector<std::string> texts = diagnostics.Texts();
    outcome.arrDiagnostics.insert(outcome.arrDiagnostics.begin(), texts.begin(), texts.end());
    return outcome;
}

SFileOutcome CInProcessConverter::ConvertFile(const SConvertJob& job, const ConversionOptions& options,
                                              const PageProgress& onPages)
{
    class CForwardingProgress : public IConvertProgress {
    public:
        explicit CForwardingProgress(const PageProgress& onPages) : m_onPages(onPages) {}
        void OnPagesDone(int nDone, int nPages) override
        {
            if (m_onPages) {
                m_onPages(nDone, nPages);
            }
        }

    private:
        const PageProgress& m_onPages;
    };
    CForwardingProgress progress(onPages);
    return ConvertPdfFile(job, options, progress);
}

} // namespace quillon
