/*
 * For each file, prints the summary head, reads the document facts through the given function, and
 * then prints the body on out. Diagnostics and the not-valid message go to err.
 */
#include "cli/SummaryPrinter.h"

#include "cli/ConsoleHost.h"
#include "engine/run/Messages.h"
#include "engine/run/SummaryReport.h"

namespace quillon {
namespace {

void PrintSegments(std::ostream& out, const std::vector<SSummarySegment>& segments)
{
    for (const SSummarySegment& segment : segments) {
        out << segment.strText;
    }
}

} // namespace

bool PrintSummaries(const std::vector<std::string>& files, const ReadFactsFn& readFacts, bool bVerbose,
                    std::ostream& out, std::ostream& err)
{
    bool bAllOpened = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0) {
            out << "\n";
        }
        const SSummaryFile file = ReadSummaryFile(files[i]);
        PrintSegments(out, SummaryHead(file));
        const SDocumentFacts facts = readFacts(file.strLongPath);
        // The report so far stands before any message about the file.
        out.flush();
        // The verbose texts are printed whether or not the file opened, and before the not-valid
        // message.
        if (bVerbose) {
            PrintFileLines(err, files[i], facts.arrDiagnostics);
        }
        if (!facts.bOk) {
            PrintFileLines(err, files[i], {kMsgNotValidPdf});
            bAllOpened = false;
            // A file that fails gets neither a body nor the line end after it; the empty line
            // before the next file still comes from the top of the loop.
            continue;
        }
        PrintSegments(out, SummaryBody(facts));
        out << "\n";
    }
    // An empty list prints nothing and returns true.
    out.flush();
    return bAllOpened;
}

} // namespace quillon
