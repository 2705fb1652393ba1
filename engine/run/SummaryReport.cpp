/*
 * Turns a file's and a document's facts into formatted text segments for the summary pane:
 * SummaryHead gives the path line in bold and kPathColor, bold underlined headings, and plain
 * detail lines of size and creation time, and SummaryBody adds the version, page size and count,
 * the pages without text and the permissions. VersionText feeds the body's version line.
 */
#include "engine/run/SummaryReport.h"

#include "platform/FilePathInfo.h"
#include "util/DisplayText.h"

#include <array>
#include <cstdio>

namespace quillon {

namespace {

constexpr std::uint32_t kPathColor = 0x0000C0;

SSummarySegment Heading(std::string text)
{
    return {std::move(text), true, true, 0};
}

SSummarySegment Detail(std::string text)
{
    return {std::move(text), false, false, 0};
}

std::string Permission(const char* szName, bool bAllowed)
{
    return std::string("\t") + szName + (bAllowed ? ": Allowed" : ": Not Allowed");
}

// "\tPages Without Text: 12 of 40\n" when some of the counted pages have no text.
std::string PagesWithoutTextLine(const SDocumentFacts& facts)
{
    // No count (nullopt) and a count of zero both leave the line out.
    if (!facts.pagesWithoutText || facts.pagesWithoutText->nWithoutText == 0) {
        return {};
    }
    return "\tPages Without Text: " + std::to_string(facts.pagesWithoutText->nWithoutText) + " of " +
           std::to_string(facts.pagesWithoutText->nPages) + "\n";
}

} // namespace

std::string VersionText(SPdfVersion version)
{
    // The labels of versions 1.0 to 1.5, by minor version.
    static constexpr std::array<const char*, 6> kLabels{
        " (Acrobat 1.x) ", " (Acrobat 2.x) ", " (Acrobat 3.x) ",
        " (Acrobat 4.x) ", " (Acrobat 5.x) ", " (Acrobat 6.x) ",
    };
    // Only major version 1 with minor 0 to 5 has a label, so 1.4 gives index 4, " (Acrobat 5.x) ",
    // while 1.7 or 2.0 get the unknown label.
    const bool bKnown =
        version.nMajor == 1 && version.nMinor >= 0 && version.nMinor < static_cast<int>(kLabels.size());
    return std::to_string(version.nMajor) + "." + std::to_string(version.nMinor) +
           (bKnown ? kLabels[static_cast<std::size_t>(version.nMinor)] : " (Unknown Acrobat Version) ");
}

SSummaryFile ReadSummaryFile(const std::string& path)
{
    const CFilePathInfo info(path);
    return {info.GetLongPath(), info.GetSize(), info.GetTime(CFilePathInfo::TimeCreation)};
}

std::vector<SSummarySegment> SummaryHead(const SSummaryFile& file)
{
    return {
        {file.strLongPath + "\n", true, false, kPathColor},
        Heading("Summary:\n"),
        Detail("\tFile Size: " + GroupThousands(file.nSize / 1024) + " KB (" + GroupThousands(file.nSize) +
               " Bytes)\n"),
        Detail("\tCreation Time: " + FormatFileTime(file.creationTime) + "\n"),
        Heading("PDF Description:\n"),
    };
}

std::vector<SSummarySegment> SummaryBody(const SDocumentFacts& facts)
{
    // A document without pages has no first page to measure: it shows 0 x 0.
    double dWidth = 0;
    double dHeight = 0;
    if (facts.firstPageMediaBox) {
        // The media-box extent is scaled by 4/3, so a width of 612 becomes 816.
        dWidth = (facts.firstPageMediaBox->x2 - facts.firstPageMediaBox->x1) * 1.3333333333333333;
        dHeight = (facts.firstPageMediaBox->y2 - facts.firstPageMediaBox->y1) * 1.3333333333333333;
    }
    char szSize[96];
    std::snprintf(szSize, sizeof szSize, "%.0f x %.0f", dWidth, dHeight);
    return {
        Detail("\tPDF Version: " + VersionText(facts.version) + "\n\tPage Size: " + szSize +
               " Pixel\n\tNumber of Pages: " + std::to_string(facts.nPages) + "\n" +
               PagesWithoutTextLine(facts)),
        Heading("PDF Security:\n"),
        Detail(Permission("Printing", facts.bOkToPrint) + "\n" +
               Permission("Document Assembly", facts.bOkToChange) + "\n" +
               Permission("Content Copying or Extraction", facts.bOkToCopy) + "\n" +
               Permission("Commenting", facts.bOkToAddNotes)),
    };
}

} // namespace quillon
