#include "engine/pdf/PdfConverter.h"

#include "engine/pdf/EngineDiagnostics.h"
#include "engine/pdf/HtmlWrapper.h"
#include "engine/pdf/OutputFile.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/run/RunRules.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <unistd.h>

namespace quillon {
namespace {

// Whether the output may take the place of whatever stands at outputPath. A
// read-only file keeps its protection, and the PDF itself is never overwritten.
bool MayReplace(const std::string& pdfPath, const std::string& outputPath)
{
    std::error_code ec;
    if (std::filesystem::equivalent(pdfPath, outputPath, ec)) {
        return false;
    }
    return !PathFileExists(outputPath) || access(outputPath.c_str(), W_OK) == 0;
}

bool WriteOutput(const CPdfDocument& doc, SPageSpan span, const ConversionOptions& options,
                 const std::string& outputPath, IConvertProgress& progress)
{
    COutputFile file(outputPath);
    if (!file.IsOpen()) {
        return false;
    }
    const bool bHtml = options.m_nOutputMode != 0;
    if (bHtml) {
        file.Write(BuildHtmlHead(doc, options.m_nHtmlMeta == 0));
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
    doc.ExtractText(span.nFirst, span.nLast, TextSettingsFrom(options), sink,
                    [&progress](int page) { progress.OnPageDone(page); });
    if (bHtml) {
        file.Write(HtmlTail());
    }
    return file.Close();
}

SFileOutcome ConvertChecked(const std::string& pdfPath, const std::string& outputPath,
                            const ConversionOptions& options, IConvertProgress& progress)
{
    const CPdfDocument doc(pdfPath, options.m_strOwnerPassword, options.m_strUserPassword);
    if (!doc.IsOk()) {
        return {EFileResult::NotValidPdf};
    }
    if (!doc.OkToCopy()) {
        return {EFileResult::CopyNotAllowed};
    }
    const int nPages = doc.GetNumPages();
    const SPageSpan span = ComputePageSpan(options, nPages);
    if (span.IsEmpty()) {
        return {EFileResult::EmptyPageRange, nPages};
    }
    if (!MayReplace(pdfPath, outputPath)) {
        return {EFileResult::OutputNotWritable, nPages};
    }
    progress.OnOutputStarted();
    DeleteFile(outputPath);
    if (!WriteOutput(doc, span, options, outputPath, progress)) {
        DeleteFile(outputPath);
        return {EFileResult::OutputNotWritable, nPages};
    }
    return {EFileResult::Converted, nPages};
}

} // namespace

SFileOutcome ConvertPdfFile(const std::string& pdfPath, const std::string& outputPath,
                            const ConversionOptions& options, IConvertProgress& progress)
{
    const CDiagnosticsCapture diagnostics;
    SFileOutcome outcome = ConvertChecked(pdfPath, outputPath, options, progress);
    outcome.arrDiagnostics = diagnostics.Texts();
    return outcome;
}

SFileOutcome CInProcessConverter::ConvertFile(const std::string& pdfPath, const std::string& outputPath,
                                              const ConversionOptions& options)
{
    IConvertProgress ignored;
    return ConvertPdfFile(pdfPath, outputPath, options, ignored);
}

} // namespace quillon
