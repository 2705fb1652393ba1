/*
 * Holds the option table as a constexpr array of rows and checks its shape at compile time. It
 * also hashes the options that shape an output. Each row binds one ConversionOptions field by
 * member pointer to its Settings.ini section and key and to its command-line flag. OptionRows
 * hands out the whole array, and OutputOptionsHash walks it, keeping only rows marked
 * bShapesOutput. If an edit to kRows breaks a rule of EveryRowIsWellFormed, the build fails.
 */
#include "engine/run/OptionTable.h"

#include "engine/run/RunRules.h"
#include "util/Fnv1a.h"

#include <string>

namespace quillon {
namespace {

// These are the Settings.ini section names. A row with no szSection is never stored (IsStored), as
// with the output folder and the passwords.
constexpr const char* kGeneral = "Output General";
constexpr const char* kOptions = "Output Options";
constexpr const char* kBatch = "Batch Options";
constexpr const char* kText = "Text Options";

constexpr const char* kPageRangeSwitches[] = {"--all-pages", nullptr}; // --pages selects pages
// In each Switches pair the first switch sets 0 and the second sets 1, so --html stores 1 in
// m_nOutputMode. Reordering a pair changes what each switch stores.
constexpr const char* kOutputModeSwitches[] = {"--text", "--html"};
constexpr const char* kHtmlMetaSwitches[] = {"--meta", "--no-meta"};
constexpr const char* kLayoutSwitches[] = {"--layout", "--no-layout"};
constexpr const char* kRawModeSwitches[] = {"--raw", "--no-raw"};
// A Choice flag stores the index of the name it is given, so --eol unix sets m_nEndOfLine to 1.
constexpr const char* kEndOfLineNames[] = {"dos", "unix", "mac"};
constexpr const char* kSkipUpToDateSwitches[] = {"--skip-existing", "--no-skip-existing"};
constexpr const char* kPageBreaksSwitches[] = {"--page-breaks", "--no-page-breaks"};
constexpr const char* kTextEncodingNames[] = {"latin1", "utf-8"};
// utf8 maps to index 1, the same value as utf-8. EveryRowIsWellFormed checks that the index falls
// within kTextEncodingNames.
constexpr SChoiceAlias kTextEncodingAliases[] = {{"utf8", 1}};
constexpr const char* kReadScannedPagesSwitches[] = {"--ocr", "--no-ocr"};

using O = ConversionOptions;
using F = EFlagKind;

// Rows with eFlag None stay off the command line, such as Open Result, Report Problems, End Page
// and the passwords. Rows marked bShapesOutput feed OutputOptionsHash, so marking, unmarking,
// renaming the key of, or moving such a row changes the hash for the same settings.
constexpr SOptionRow kRows[] = {
    {.pnField = &O::m_nPageRange,
     .szSection = kGeneral,
     .szKey = "Page Range",
     .eFlag = F::Switches,
     .arrNames = kPageRangeSwitches,
     .szHelp = "convert every page",
     .bShapesOutput = true},
    {.pnField = &O::m_nStartPage,
     .szSection = kGeneral,
     .szKey = "Start Page",
     .eFlag = F::PageSpan,
     .szFlag = "--pages",
     .szValueName = "FIRST-LAST",
     .szExample = "3-10",
     .szHelp = "convert the pages FIRST to LAST, clipped to the document (0 counts as 1)",
     .bShapesOutput = true},
    {.pnField = &O::m_nEndPage, .szSection = kGeneral, .szKey = "End Page", .bShapesOutput = true},
    // Not quillon-cli's --open, which lets the console open a result at all.
    {.pnField = &O::m_nOpenResult, .szSection = kGeneral, .szKey = "Open Result"},
    {.pstrField = &O::m_strOutputDir,
     .eFlag = F::Text,
     .szFlag = "--output-dir",
     .szValueName = "DIR",
     .szHelp = "write the output files into DIR, which must exist unless --mkdir"},
    {.pnField = &O::m_nOutputMode,
     .szSection = kOptions,
     .szKey = "Output Mode",
     .eFlag = F::Switches,
     .arrNames = kOutputModeSwitches,
     .szHelp = "write .txt files or simple .htm files",
     .bShapesOutput = true},
    {.pnField = &O::m_nHtmlMeta,
     .szSection = kOptions,
     .szKey = "Html Meta",
     .eFlag = F::Switches,
     .arrNames = kHtmlMetaSwitches,
     .szHelp = "with or without the title and meta lines in HTML files",
     .bShapesOutput = true},
    {.pnField = &O::m_nLayout,
     .szSection = kOptions,
     .szKey = "Layout",
     .eFlag = F::Switches,
     .arrNames = kLayoutSwitches,
     .szHelp = "keep the physical layout of the page, or not",
     .bShapesOutput = true},
    {.pnField = &O::m_nRawMode,
     .szSection = kOptions,
     .szKey = "Raw Mode",
     .eFlag = F::Switches,
     .arrNames = kRawModeSwitches,
     .szHelp = "keep the text in content-stream order, or not",
     .bShapesOutput = true},
    {.pnField = &O::m_nEndOfLine,
     .szSection = kOptions,
     .szKey = "End-of-Line",
     .eFlag = F::Choice,
     .szFlag = "--eol",
     .arrNames = kEndOfLineNames,
     .szHelp = "line ends of the text",
     .bShapesOutput = true},
    {.pnField = &O::m_nPageBreaks,
     .szSection = kOptions,
     .szKey = "Page Breaks",
     .eFlag = F::Switches,
     .arrNames = kPageBreaksSwitches,
     .szHelp = "end each page with a form feed, or not",
     .bShapesOutput = true},
    {.pnField = &O::m_nParallelConversions,
     .szSection = kBatch,
     .szKey = "Parallel Conversions",
     .eFlag = F::Number,
     .szFlag = "--jobs",
     .szValueName = "N",
     .nMin = 0,
     .nMax = kMaxParallelConversions,
     .szHelp = "convert N files at once (0: as many as there are processors)"},
    // quillon-cli never shows message boxes: its messages go to standard error.
    {.pnField = &O::m_nReportProblems, .szSection = kBatch, .szKey = "Report Problems"},
    {.pnField = &O::m_nSkipUpToDate,
     .szSection = kBatch,
     .szKey = "Skip Up-to-date Files",
     .eFlag = F::Switches,
     .arrNames = kSkipUpToDateSwitches,
     .szHelp = "leave files whose output was made from the PDF file as it is, with the same options, or not"},
    {.pnField = &O::m_nTextEncoding,
     .szSection = kText,
     .szKey = "Text Encoding",
     .eFlag = F::Choice,
     .szFlag = "--encoding",
     .arrNames = kTextEncodingNames,
     .arrAliases = kTextEncodingAliases,
     .szHelp = "encoding of the text (utf8 also names utf-8); latin1 leaves out, and counts, the "
               "characters it cannot write",
     .bShapesOutput = true},
    {.pnField = &O::m_nReadScannedPages,
     .szSection = kText,
     .szKey = "Read Scanned Pages",
     .eFlag = F::Switches,
     .arrNames = kReadScannedPagesSwitches,
     .szHelp = "read pages that have no text but a picture by OCR, or not",
     .bShapesOutput = true},
    {.pstrField = &O::m_strOcrLanguage,
     .szSection = kText,
     .szKey = "OCR Language",
     .eFlag = F::Text,
     .szFlag = "--ocr-language",
     .szValueName = "CODE",
     .szHelp = "the OCR language: Tesseract codes joined by '+', such as eng+deu",
     .bShapesOutput = true},
    // Passwords never come from the argument list, which other users can see; quillon-cli reads
    // them from files or the environment.
    {.pstrField = &O::m_strOwnerPassword},
    {.pstrField = &O::m_strUserPassword},
};

constexpr bool EveryRowIsWellFormed()
{
    for (const SOptionRow& row : kRows) {
        // Exactly one member pointer must be set: the two null tests must differ.
        const bool bOneField = (row.pnField == nullptr) != (row.pstrField == nullptr);
        const bool bStoredWithKey = !row.IsStored() || row.szKey != nullptr;
        const bool bNumberHasRange =
            row.eFlag != EFlagKind::Number || (row.pnField != nullptr && row.nMin <= row.nMax);
        // Aliases belong only to Choice rows, and each alias must point inside arrNames: utf8's 1
        // is below kTextEncodingNames' size of 2.
        bool bAliasesChoose = row.arrAliases.empty() || row.eFlag == EFlagKind::Choice;
        for (const SChoiceAlias& alias : row.arrAliases) {
            bAliasesChoose = bAliasesChoose && alias.nChoice >= 0 &&
                             static_cast<std::size_t>(alias.nChoice) < row.arrNames.size();
        }
        const bool bSpanHasExample = row.eFlag != EFlagKind::PageSpan || row.szExample != nullptr;
        // The hash writes szKey into its text, so a shaping row needs a key.
        const bool bShapingHasKey = !row.bShapesOutput || row.szKey != nullptr;
        if (!bOneField || !bStoredWithKey || !bNumberHasRange || !bAliasesChoose || !bSpanHasExample ||
            !bShapingHasKey) {
            return false;
        }
    }
    return true;
}

// The assert runs at compile time, so a malformed row stops the build rather than misbehaving in a
// run.
static_assert(EveryRowIsWellFormed(),
              "one field per row, a stored field and one that shapes outputs have their keys, a number "
              "flag has a range, aliases name a choice, and a page span has an example");

} // namespace

std::span<const SOptionRow> OptionRows()
{
    return kRows;
}

std::uint64_t OutputOptionsHash(const ConversionOptions& options)
{
    // For example, Layout 1 adds "Layout=1\n" and OCR Language eng+deu adds "OCR
    // Language=eng+deu\n". Each shaping row adds its line in table order, and the whole text is
    // hashed once.
    std::string text;
    for (const SOptionRow& row : kRows) {
        if (row.bShapesOutput) {
            text += row.szKey;
            text += '=';
            // An int field goes through std::to_string, while a string field is appended exactly
            // as it stands.
            text += row.pnField != nullptr ? std::to_string(options.*row.pnField) : options.*row.pstrField;
            text += '\n';
        }
    }
    return Fnv1a64(text);
}

} // namespace quillon
