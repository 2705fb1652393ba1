/*
 * Opens a PDF with no passwords and fills an SDocumentFacts from it. When the open fails, only
 * whether a password is needed is kept; otherwise it keeps the header version, page count, first
 * page's media box and the four permission flags, and can also count pages without text. The
 * capture spans the whole read, so Poppler's texts reach arrDiagnostics on both paths.
 */
#include "engine/pdf/FactsReader.h"

#include "engine/pdf/EngineDiagnostics.h"
#include "engine/pdf/PdfDocument.h"
#include "engine/protocol/JobFiles.h"

namespace quillon {

SDocumentFacts ReadDocumentFacts(int pdfFd, bool bCountPagesWithoutText)
{
    const CDiagnosticsCapture diagnostics;
    const CPdfDocument doc(pdfFd, std::nullopt, std::nullopt);
    SDocumentFacts facts;
    if (!doc.IsOk()) {
        facts.bNeedsPassword = doc.NeedsPassword();
        facts.arrDiagnostics = diagnostics.Texts();
        return facts;
    }
    facts.bOk = true;
    facts.version = doc.GetHeaderVersion();
    facts.nPages = doc.GetNumPages();
    facts.firstPageMediaBox = doc.GetFirstPageMediaBox();
    facts.bOkToPrint = doc.OkToPrint();
    facts.bOkToChange = doc.OkToChange();
    facts.bOkToCopy = doc.OkToCopy();
    facts.bOkToAddNotes = doc.OkToAddNotes();
    // The page check keeps ExtractText from being asked for pages 1 to 0 when the document has
    // none.
    if (bCountPagesWithoutText && facts.nPages > 0) {
        // The empty sinks throw away the text and progress, so only the counts are used, stored
        // with the total page count.
        const STextCounts counts = doc.ExtractText(
            1, facts.nPages, STextSettings(), nullptr, [](const char*, int) {}, [](int) {});
        facts.pagesWithoutText = SPagesWithoutText{counts.nPagesWithoutText, facts.nPages};
    }
    facts.arrDiagnostics = diagnostics.Texts();
    return facts;
}

SDocumentFacts ReadDocumentFacts(const std::string& path, bool bCountPagesWithoutText)
{
    const CUniqueFd pdf = OpenForReading(path);
    // A path that does not open gives default facts with no diagnostics at all.
    return pdf.IsOpen() ? ReadDocumentFacts(pdf.Get(), bCountPagesWithoutText) : SDocumentFacts();
}

} // namespace quillon
