/*
 * Converts one job's PDF, or one part of it, to text or HTML on the job's output descriptor.
 * ConvertPdfFile opens the job files. ConvertChecked opens the document and checks the password,
 * copy permission, page span and output descriptor. WriteOutput streams the extracted text through
 * an escaping sink while CPagePacer reports progress. An exception or any result other than
 * Converted empties the output, and Poppler's diagnostics are put ahead of the outcome's own.
 */
#include "engine/pdf/PdfConverter.h"

#include "engine/pdf/EngineDiagnostics.h"
#include "engine/pdf/HtmlWrapper.h"
#include "engine/pdf/OcrPageReader.h"
#include "engine/pdf/OutputFile.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/run/RunRules.h"

#include <chrono>

namespace quillon {
namespace {

// Passes every so often on how many of a span's pages are done.
class CPagePacer {
public:
    CPagePacer(SPageSpan span, IConvertProgress& progress) : m_span(span), m_progress(progress) {}

    void OnPage(int page)
    {
        const auto now = std::chrono::steady_clock::now();
        // Reports at most once per 50 ms, counted from construction; e.g. with span 5 to 14, page
        // 7 reports 3 of 10.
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

bool WriteOutput(const CPdfDocument& doc, const SConvertJob& job, int writeFd, SPageSpan span,
                 const ConversionOptions& options, IConvertProgress& progress, STextCounts& counts)
{
    const STextSettings settings = TextSettingsFrom(options);
    COutputFile file(writeFd);
    if (!file.IsOpen()) {
        return false;
    }
    const bool bHtml = WritesHtml(options);
    // The head goes only into part 0 and the tail only into the last part, so the parts joined in
    // order form one page.
    if (bHtml && job.nPart == 0) {
        file.Write(BuildHtmlHead(doc, WritesHtmlMeta(options), settings.eEncoding));
    }
    // One buffer is reused across sink calls instead of a new string per chunk.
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
    // A failed write or close returns false, which the caller turns into OutputNotWritable.
    return file.Close();
}

SFileOutcome ConvertChecked(const SConvertJob& job, SJobDescriptors fds, const ConversionOptions& options,
                            IConvertProgress& progress)
{
    const CPdfDocument doc(fds.nPdf, options.m_strOwnerPassword, options.m_strUserPassword);
    if (!doc.IsOk()) {
        // A failed open counts as NeedsPassword only when the document reports needing one;
        // otherwise it is NotValidPdf.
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
    // This check comes after the document checks, so PDF problems are reported before a missing
    // output.
    if (fds.nWrite < 0) {
        return {EFileResult::OutputNotWritable, nPages};
    }
    STextCounts counts;
    bool bWritten = false;
    try {
        bWritten = WriteOutput(doc, job, fds.nWrite, PartOfSpan(span, job.nPart, job.nParts), options,
                               progress, counts);
    } catch (const COcrLanguageError& error) {
        EmptyWritten(fds.nWrite);
        return {EFileResult::EngineFailed, nPages, 0, {error.what()}};
    } catch (...) {
        EmptyWritten(fds.nWrite);
        throw;
    }
    if (!bWritten) {
        EmptyWritten(fds.nWrite);
        return {EFileResult::OutputNotWritable, nPages};
    }
    SFileOutcome outcome{EFileResult::Converted, nPages};
    outcome.nPagesWithoutText = counts.nPagesWithoutText;
    outcome.nDroppedCharacters = counts.nDroppedCharacters;
    return outcome;
}

} // namespace

SFileOutcome ConvertPdfFile(const SConvertJob& job, SJobDescriptors fds, const ConversionOptions& options,
                            IConvertProgress& progress)
{
    const CDiagnosticsCapture diagnostics;
    SFileOutcome outcome = ConvertChecked(job, fds, options, progress);
    const std::vector<std::string> texts = diagnostics.Texts();
    // The captured texts go before any the outcome already holds, such as the OCR error.
    outcome.arrDiagnostics.insert(outcome.arrDiagnostics.begin(), texts.begin(), texts.end());
    return outcome;
}

SFileOutcome ConvertPdfFile(const SConvertJob& job, const ConversionOptions& options,
                            IConvertProgress& progress)
{
    const CJobFiles files(job);
    if (files.OpenError() != 0) {
        return CannotReadOutcome(files.OpenError());
    }
    SFileOutcome outcome;
    try {
        outcome = ConvertPdfFile(job, files.Descriptors(), options, progress);
    } catch (...) {
        files.EmptyUnfinished();
        throw;
    }
    // EmptyUnfinished runs on an exception before the rethrow, and on every result other than
    // Converted.
    if (outcome.eResult != EFileResult::Converted) {
        files.EmptyUnfinished();
    }
    return outcome;
}

SFileOutcome CInProcessConverter::ConvertFile(const SConvertJob& job, const ConversionOptions& options,
                                              const PageProgress& onPages)
{
    // Forwards progress only when the caller supplied a callback; it holds a reference that is
    // valid while ConvertFile runs.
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
