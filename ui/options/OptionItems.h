// The options tree's items, one row each: its number, its parent, its label and description,
// its editor and the field of ConversionOptions it edits. The tree numbers its items in the
// order they are inserted and the rest of the program finds them by those numbers, so an item
// is its enumerator and its row here, and the checks below keep the rows in number order.
#pragma once

#include "engine/run/ConversionOptions.h"
#include "engine/run/RunRules.h"

#include <cstddef>
#include <span>
#include <string>

namespace quillon {

// A plain enum, so items convert to the int numbers that the tree and nParent use; numbering
// starts at 1 because 0 in nParent and nReadOnlyRule means none.
enum EOptionItem : int {
    kItemGeneralOptions = 1,
    kItemPageRange,
    kItemBeginPage, // read-only while Page Range is "All Pages"
    kItemEndPage,   // likewise
    kItemOpenResults,
    kItemOutputOptions,
    kItemOutputDirectory,
    kItemOutputMode,
    kItemHtmlMeta, // read-only while Output Mode is "Text File"
    kItemTextLayout,
    kItemRawMode,
    kItemEndOfLine,
    kItemPageBreaks,
    kItemSecurityOptions,
    kItemOwnerPassword,
    kItemUserPassword,
    kItemBatchOptions,
    kItemParallelConversions,
    kItemReportProblems,
    kItemSkipUpToDate,
    kItemTextOptions,
    kItemTextEncoding,
    kItemReadScannedPages,
    kItemOcrLanguage,
    // The last item doubles as the count because numbering starts at 1; an item added after
    // kItemOcrLanguage must move this alias to it, or the check at the end fails.
    kItemCount = kItemOcrLanguage
};

// The editor a row gets; Category rows are headings with no field.
enum class EOptionKind { Category, DropDown, Spinner, SpinBox, Folder, MaskedText, OcrLanguage };

// One item's row. At most one of pnField and pstrField is set: the int member for drop-downs,
// spinners and spin boxes, the string member for folders, masked text and the OCR language, and
// neither for categories.
struct SOptionItemRow {
    EOptionItem nItem;
    int nParent = 0; // 0: top level
    const char* szLabel;
    const char* szDescription;
    EOptionKind nKind;
    // For a DropDown, the choices in index order; the field holds the index of the chosen one.
    std::span<const char* const> arrChoices = {};
    // Member pointers into ConversionOptions, so one table serves reading and writing any options
    // object.
    int ConversionOptions::*pnField = nullptr;
    std::string ConversionOptions::*pstrField = nullptr;
    // An item number, or 0 for always editable; the row is read-only while that item's field
    // equals nReadOnlyValue. Begin Page has rule kItemPageRange and value 0, so it is locked while
    // Page Range holds index 0, "All Pages".
    int nReadOnlyRule = 0; // read-only while this item's field is nReadOnlyValue
    // OCR Language sets 1, so it is locked while Read Scanned Pages holds index 1 of kYesNo, "No".
    int nReadOnlyValue = 0;
    // Parallel Conversions counts from 0 to kMaxParallelConversions, and 0 shows as "Automatic".
    int nHighest = 0;                   // a spin box counts from 0 to this
    const char* szLowestText = nullptr; // what a spin box shows for 0
};

namespace option_choices {
// In each array the position is the stored value, so reordering one changes what the stored field
// values and the read-only rules mean.
inline constexpr const char* kPageRanges[] = {"All Pages", "Selected Pages"};
// Yes is 0 and No is 1, the reverse of a boolean.
inline constexpr const char* kYesNo[] = {"Yes", "No"};
inline constexpr const char* kOutputModes[] = {"Text File", "Simple HTML File"};
inline constexpr const char* kEndOfLines[] = {"DOS(Windows)", "Unix", "Mac"};
// 0 reports in a message box, 1 in the file list only.
inline constexpr const char* kReportPlaces[] = {"In a Message Box", "In the File List"};
inline constexpr const char* kTextEncodings[] = {"Latin-1", "UTF-8"};
} // namespace option_choices

// Row i describes item i + 1. Designated initializers must follow SOptionItemRow's member order,
// and members left out take their defaults, so a category needs only number, label, description
// and kind. A row's nParent may be an item that is not a category, as with Begin Page under Page
// Range.
inline constexpr SOptionItemRow kOptionItemRows[] = {
    {.nItem = kItemGeneralOptions,
     .szLabel = "Output General Options",
     .szDescription = "General output options.",
     .nKind = EOptionKind::Category},
    {.nItem = kItemPageRange,
     .nParent = kItemGeneralOptions,
     .szLabel = "Page Range",
     .szDescription = "Output page range.",
     .nKind = EOptionKind::DropDown,
     .arrChoices = option_choices::kPageRanges,
     .pnField = &ConversionOptions::m_nPageRange},
    {.nItem = kItemBeginPage,
     .nParent = kItemPageRange,
     .szLabel = "Begin Page",
     .szDescription = "Begin page.",
     .nKind = EOptionKind::Spinner,
     .pnField = &ConversionOptions::m_nStartPage,
     .nReadOnlyRule = kItemPageRange},
    {.nItem = kItemEndPage,
     .nParent = kItemPageRange,
     .szLabel = "End Page",
     .szDescription = "End page.",
     .nKind = EOptionKind::Spinner,
     .pnField = &ConversionOptions::m_nEndPage,
     .nReadOnlyRule = kItemPageRange},
    {.nItem = kItemOpenResults,
     .nParent = kItemGeneralOptions,
     .szLabel = "Open Results",
     .szDescription = "Open the result html file or directory when finished converting.",
     .nKind = EOptionKind::DropDown,
     .arrChoices = option_choices::kYesNo,
     .pnField = &ConversionOptions::m_nOpenResult},
    {.nItem = kItemOutputOptions,
     .szLabel = "Output Options",
     .szDescription = "Output options.",
     .nKind = EOptionKind::Category},
    {.nItem = kItemOutputDirectory,
     .nParent = kItemOutputOptions,
     .szLabel = "Output Directory",
     .szDescription =
         "Output file directory. Save all the output files to this directory. Null for pdf file directory.",
     .nKind = EOptionKind::Folder,
     .pstrField = &ConversionOptions::m_strOutputDir},
    {.nItem = kItemOutputMode,
     .nParent = kItemOutputOptions,
     .szLabel = "Output Mode",
     .szDescription = "Output mode. Generate text file or simple html file.",
     .nKind = EOptionKind::DropDown,
     .arrChoices = option_choices::kOutputModes,
     .pnField = &ConversionOptions::m_nOutputMode},
    {.nItem = kItemHtmlMeta,
     .nParent = kItemOutputMode,
     .szLabel = "Html Meta",
     .szDescription = "When generated a simple HTML file, including this meta information.",
     .nKind = EOptionKind::DropDown,
     .arrChoices = option_choices::kYesNo,
     .pnField = &ConversionOptions::m_nHtmlMeta,
     .nReadOnlyRule = kItemOutputMode},
    {.nItem = kItemTextLayout,
     .nParent = kItemOutputOptions,
     .szLabel = "Text Layout",
     .szDescription = "Maintain the original physical layout of the text.",
     .nKind = EOptionKind::DropDown,
     .arrChoices = option_choices::kYesNo,
     .pnField = &ConversionOptions::m_nLayout},
    {.nItem = kItemRawMode,
     .nParent = kItemOutputOptions,
     .szLabel = "Raw Mode",
     .szDescription = "Keep strings in content stream order.",
     .nKind = EOptionKind::DropDown,
     .arrChoices = option_choices::kYesNo,
     .pnField = &ConversionOptions::m_nRawMode},
    {.nItem = kItemEndOfLine,
     .nParent = kItemOutputOptions,
     .szLabel = "End-of-Line",
     .szDescription = "Output end-of-line convention.",
     .nKind = EOptionKind::DropDown,
     .arrChoices = option_choices::kEndOfLines,
     .pnField = &ConversionOptions::m_nEndOfLine},
    {.nItem = kItemPageBreaks,
     .nParent = kItemOutputOptions,
     .szLabel = "Page Breaks",
     .szDescription = "Don't insert page breaks (form feed characters) between pages.",
     .nKind = EOptionKind::DropDown,
     .arrChoices = option_choices::kYesNo,
     .pnField = &ConversionOptions::m_nPageBreaks},
    {.nItem = kItemSecurityOptions,
     .szLabel = "PDF Security Options",
     .szDescription = "PDF security options.",
     .nKind = EOptionKind::Category},
    {.nItem = kItemOwnerPassword,
     .nParent = kItemSecurityOptions,
     .szLabel = "Owner Password",
     .szDescription = "PDF file owner password. Blank for null.",
     .nKind = EOptionKind::MaskedText,
     .pstrField = &ConversionOptions::m_strOwnerPassword},
    {.nItem = kItemUserPassword,
     .nParent = kItemSecurityOptions,
     .szLabel = "User Password",
     .szDescription = "PDF file user password. Blank for null.",
     .nKind = EOptionKind::MaskedText,
     .pstrField = &ConversionOptions::m_strUserPassword},
    {.nItem = kItemBatchOptions,
     .szLabel = "Batch Options",
     .szDescription = "Batch options.",
     .nKind = EOptionKind::Category},
    {.nItem = kItemParallelConversions,
     .nParent = kItemBatchOptions,
     .szLabel = "Parallel Conversions",
     .szDescription =
         "Number of files converted at the same time, each in its own process. Automatic for one "
         "per processor.",
     .nKind = EOptionKind::SpinBox,
     .pnField = &ConversionOptions::m_nParallelConversions,
     .nHighest = kMaxParallelConversions,
     .szLowestText = "Automatic"},
    {.nItem = kItemReportProblems,
     .nParent = kItemBatchOptions,
     .szLabel = "Report Problems",
     .szDescription = "Where a run reports a file it cannot convert: in a message box that waits for the "
                      "user, or in the file list's Result column only.",
     .nKind = EOptionKind::DropDown,
     .arrChoices = option_choices::kReportPlaces,
     .pnField = &ConversionOptions::m_nReportProblems},
    {.nItem = kItemSkipUpToDate,
     .nParent = kItemBatchOptions,
     .szLabel = "Skip Up-to-date Files",
     .szDescription = "Files whose output was made from the PDF file as it is now, with the same output "
                      "options, are not converted again.",
     .nKind = EOptionKind::DropDown,
     .arrChoices = option_choices::kYesNo,
     .pnField = &ConversionOptions::m_nSkipUpToDate},
    {.nItem = kItemTextOptions,
     .szLabel = "Text Options",
     .szDescription = "Text options.",
     .nKind = EOptionKind::Category},
    {.nItem = kItemTextEncoding,
     .nParent = kItemTextOptions,
     .szLabel = "Text Encoding",
     .szDescription = "Encoding of the output text. Latin-1 holds Western European characters only; UTF-8 "
                      "holds every language.",
     .nKind = EOptionKind::DropDown,
     .arrChoices = option_choices::kTextEncodings,
     .pnField = &ConversionOptions::m_nTextEncoding},
    {.nItem = kItemReadScannedPages,
     .nParent = kItemTextOptions,
     .szLabel = "Read Scanned Pages",
     .szDescription = "Pages that have no text but a picture, such as scanned pages, are read by OCR.",
     .nKind = EOptionKind::DropDown,
     .arrChoices = option_choices::kYesNo,
     .pnField = &ConversionOptions::m_nReadScannedPages},
    {.nItem = kItemOcrLanguage,
     .nParent = kItemTextOptions,
     .szLabel = "OCR Language",
     .szDescription = "Language of the scanned pages: Tesseract codes, joined by + for several, such as "
                      "eng+deu.",
     .nKind = EOptionKind::OcrLanguage,
     .pstrField = &ConversionOptions::m_strOcrLanguage,
     .nReadOnlyRule = kItemReadScannedPages,
     .nReadOnlyValue = 1},
};

// Row n names item n + 1, and every item has its row.
constexpr bool OptionItemRowsInOrder()
{
    // Compares each row's item with its position plus one, which catches a row that is moved,
    // skipped or doubled.
    for (std::size_t i = 0; i < std::size(kOptionItemRows); ++i) {
        if (kOptionItemRows[i].nItem != static_cast<int>(i) + 1) {
            return false;
        }
    }
    // Item numbers run from 1 to kItemCount, so there must be exactly kItemCount rows; a missing
    // last row or an extra one fails here.
    return std::size(kOptionItemRows) == kItemCount;
}
// Evaluated at compile time, so a table out of order stops the build instead of mislabelling rows
// at run time.
static_assert(OptionItemRowsInOrder(), "kOptionItemRows must hold one row per EOptionItem, in number order");

} // namespace quillon
