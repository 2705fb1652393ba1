/*
 * Builds the segments of a file's summary: the path line, size and creation time, then the PDF's
 * version, first page size, page count and four permissions. Each segment carries its text, two
 * flags and a colour. SummaryHead and SummaryBody together make the full report.
 */
#include "engine/SummaryReport.h"

#include "util/DisplayText.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace quillon {

namespace {

// The colour of the path line at the head of the report.
constexpr std::uint32_t kPathColor = 0x0000C0;

SSummarySegment Heading(std::string text)
{
    return {std::move(text), true, true, 0};
}

SSummarySegment Detail(std::string text)
{
    return {std::move(text), false, false, 0};
}

// A tab-indented line such as "\tPrinting: Allowed".
std::string Permission(const char* szName, bool bAllowed)
{
    return std::string("\t") + szName + (bAllowed ? ": Allowed" : ": Not Allowed");
}

} // namespace

std::string VersionText(double dVersion)
{
    char szVersion[32];
    // The version is compared as text with one decimal. So 1.4 matches "1.4" and gets " (Acrobat
    // 5.x) ", while 1.7 falls through to the unknown label.
    std::snprintf(szVersion, sizeof szVersion, "%.1f", dVersion);
    static constexpr std::array<std::pair<const char*, const char*>, 6> kLabels{{
        {"1.0", " (Acrobat 1.x) "},
        {"1.1", " (Acrobat 2.x) "},
        {"1.2", " (Acrobat 3.x) "},
        {"1.3", " (Acrobat 4.x) "},
        {"1.4", " (Acrobat 5.x) "},
        {"1.5", " (Acrobat 6.x) "},
    }};
    for (const auto& [szKnown, szLabel] : kLabels) {
        if (std::strcmp(szVersion, szKnown) == 0) {
            return std::string(szVersion) + szLabel;
        }
    }
    return std::string(szVersion) + " (Unknown Acrobat Version) ";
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
        // Points at 72 per inch become pixels at 96 per inch, so a 612 x 792 page shows as 816 x
        // 1056.
        dWidth = (facts.firstPageMediaBox->x2 - facts.firstPageMediaBox->x1) * 1.3333333333333333;
        dHeight = (facts.firstPageMediaBox->y2 - facts.firstPageMediaBox->y1) * 1.3333333333333333;
    }
    char szSize[96];
    std::snprintf(szSize, sizeof szSize, "%.0f x %.0f", dWidth, dHeight);
    return {
        Detail("\tPDF Version: " + VersionText(facts.dVersion) + "\n\tPage Size: " + szSize +
               " Pixel\n\tNumber of Pages: " + std::to_string(facts.nPages) + "\n"),
        Heading("PDF Security:\n"),
        Detail(Permission("Printing", facts.bOkToPrint) + "\n" +
               Permission("Document Assembly", facts.bOkToChange) + "\n" +
               Permission("Content Copying or Extraction", facts.bOkToCopy) + "\n" +
               Permission("Commenting", facts.bOkToAddNotes)),
    };
}

} // namespace quillon
