// Every way a file of a run can end, in one table: the converter's result it stands for, its name in
// the run report, its Result words, its message, which count of the closing line it adds to and
// whether it fails quillon-cli's run. A new outcome is an enum value and a row here, and the place
// that gives it.
#pragma once

#include "engine/run/Messages.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

// What a converter tells of one file; the helper sends it as its number, so a value keeps its place.
enum class EFileResult {
    Converted,
    NotValidPdf,       // cannot be opened or not a PDF
    CopyNotAllowed,    // copying forbidden and the owner password not given
    EmptyPageRange,    // the page range holds no page of the document
    OutputNotWritable, // the output file cannot be created or written
    NoProgress,        // the engine finished no page within the time limit
    OutOfMemory,       // the engine needed more memory than its limit
    NeedsPassword,     // encrypted, and the passwords given do not open it
    UpToDate,          // the output was made from the PDF file as it is, under these options, and kept
    EngineFailed,      // the engine crashed or ended abnormally
    CannotRead,        // the PDF file cannot be opened for reading: nSystemError says why
    Count,             // not a result: how many there are
};

// What the run reports of one file, in the order of the table's rows.
enum class EReportOutcome {
    Converted,
    UpToDate,      // the output was made from the PDF file as it is, under these options, and kept
    NotPdf,        // not a PDF, or damaged beyond opening
    CannotRead,    // the PDF file cannot be opened for reading; the message says why
    NeedsPassword, // encrypted, and the passwords given do not open it
    CopyForbidden,
    NoPages,
    PageRange, // the page range holds no page of the document: the run ends here
    NoProgress,
    OutOfMemory,
    EngineFailed,
    CannotWrite,
    Stopped, // the run ended before the file's turn, or during it
    Count,   // not an outcome: how many there are
};

// The closing line's count a file adds to.
enum class ETally { Converted, UpToDate, Skipped, NotReached };

// What an outcome's words and message may tell of the file.
struct SOutcomeFacts {
    std::string strPdfPath = {};
    std::string strOutputPath = {}; // the output's name, written or not
    std::string strMessage = {};    // for the Result words: the message the report holds
    int nPages = 0;                 // pages converted
    int nPageCount = 0;             // the document's page count, where it was read
    int nLimit = 0;                 // for NoProgress and OutOfMemory: the limit, in seconds or MB
    int nPagesWithoutText = 0;
    int nDroppedCharacters = 0;
    int nSystemError = 0; // for CannotRead: the errno of opening the file
};

struct SOutcomeRow {
    EReportOutcome eOutcome;
    const char* szKey;                // the run report's name
    std::optional<EFileResult> eFrom; // the converter's result it stands for; none when the run tells it
    ETally eTally;
    bool bFailsRun; // quillon-cli ends with exit status 1 when a file ends so
    // The Result column's words, after "Skipped: " for a skipped file.
    std::string (*pWords)(const SOutcomeFacts& facts);
    // The message about the file, given its words; none for a file that was not skipped.
    std::string (*pMessage)(const SOutcomeFacts& facts, const std::string& words) = nullptr;
};

// "Converted, 40 pages, 12 without text, 412 characters dropped"
std::string ConvertedWords(const SOutcomeFacts& facts);

// "The '%s' file could not be converted (<words>) and was skipped."
std::string EngineSkipMessage(const SOutcomeFacts& facts, const std::string& words);

// How the rows take the facts.
using FactsOf = const SOutcomeFacts&;

inline constexpr SOutcomeRow kOutcomeRows[] = {
    {.eOutcome = EReportOutcome::Converted,
     .szKey = "converted",
     .eFrom = EFileResult::Converted,
     .eTally = ETally::Converted,
     .bFailsRun = false,
     .pWords = ConvertedWords},
    {.eOutcome = EReportOutcome::UpToDate,
     .szKey = "up_to_date",
     .eFrom = EFileResult::UpToDate,
     .eTally = ETally::UpToDate,
     .bFailsRun = false,
     .pWords = [](FactsOf) { return std::string("Up to date"); }},
    {.eOutcome = EReportOutcome::NotPdf,
     .szKey = "not_pdf",
     .eFrom = EFileResult::NotValidPdf,
     .eTally = ETally::Skipped,
     .bFailsRun = true,
     .pWords = [](FactsOf) { return std::string("not a valid PDF"); },
     .pMessage = [](FactsOf, const std::string&) { return std::string(kMsgNotValidPdf); }},
    {.eOutcome = EReportOutcome::CannotRead,
     .szKey = "cannot_read",
     .eFrom = EFileResult::CannotRead,
     .eTally = ETally::Skipped,
     .bFailsRun = true,
     .pWords =
         [](FactsOf f) { return f.strMessage.empty() ? std::string("cannot read the file") : f.strMessage; },
     .pMessage = [](FactsOf f, const std::string&) { return SystemErrorText(f.nSystemError); }},
    {.eOutcome = EReportOutcome::NeedsPassword,
     .szKey = "needs_password",
     .eFrom = EFileResult::NeedsPassword,
     .eTally = ETally::Skipped,
     .bFailsRun = true,
     .pWords = [](FactsOf) { return std::string("needs a password"); },
     .pMessage = [](FactsOf, const std::string&) { return std::string(kMsgNotValidPdf); }},
    {.eOutcome = EReportOutcome::CopyForbidden,
     .szKey = "copy_forbidden",
     .eFrom = EFileResult::CopyNotAllowed,
     .eTally = ETally::Skipped,
     .bFailsRun = true,
     .pWords = [](FactsOf) { return std::string("copying not allowed"); },
     .pMessage = [](FactsOf, const std::string&) { return std::string(kMsgCopyNotAllowed); }},
    // The run tells it from EmptyPageRange under All Pages, where no page range would help.
    {.eOutcome = EReportOutcome::NoPages,
     .szKey = "no_pages",
     .eFrom = std::nullopt,
     .eTally = ETally::Skipped,
     .bFailsRun = true,
     .pWords = [](FactsOf) { return std::string("no pages"); },
     .pMessage =
         [](FactsOf f, const std::string&) {
             return "The '" + f.strPdfPath + "' file has no pages and was skipped.";
         }},
    {.eOutcome = EReportOutcome::PageRange,
     .szKey = "page_range",
     .eFrom = EFileResult::EmptyPageRange,
     .eTally = ETally::Skipped,
     .bFailsRun = true,
     .pWords = [](FactsOf) { return std::string("no page in the page range"); },
     .pMessage =
         [](FactsOf f, const std::string&) {
             return "The '" + f.strPdfPath + "' file only contain " + std::to_string(f.nPageCount) +
                    " pages, please correct the page range in the setting dialog and try again.";
         }},
    {.eOutcome = EReportOutcome::NoProgress,
     .szKey = "no_progress",
     .eFrom = EFileResult::NoProgress,
     .eTally = ETally::Skipped,
     .bFailsRun = true,
     .pWords = [](FactsOf f) { return "no progress for " + std::to_string(f.nLimit) + " seconds"; },
     .pMessage = EngineSkipMessage},
    {.eOutcome = EReportOutcome::OutOfMemory,
     .szKey = "out_of_memory",
     .eFrom = EFileResult::OutOfMemory,
     .eTally = ETally::Skipped,
     .bFailsRun = true,
     .pWords = [](FactsOf f) { return "more than " + std::to_string(f.nLimit) + " MB of memory"; },
     .pMessage = EngineSkipMessage},
    {.eOutcome = EReportOutcome::EngineFailed,
     .szKey = "engine_failed",
     .eFrom = EFileResult::EngineFailed,
     .eTally = ETally::Skipped,
     .bFailsRun = true,
     .pWords = [](FactsOf) { return std::string("the PDF engine failed"); },
     .pMessage = EngineSkipMessage},
    {.eOutcome = EReportOutcome::CannotWrite,
     .szKey = "cannot_write",
     .eFrom = EFileResult::OutputNotWritable,
     .eTally = ETally::Skipped,
     .bFailsRun = true,
     .pWords = [](FactsOf) { return std::string("cannot write the output"); },
     .pMessage = [](FactsOf f, const std::string&) { return CannotCreateMessage(f.strOutputPath); }},
    {.eOutcome = EReportOutcome::Stopped,
     .szKey = "stopped",
     .eFrom = std::nullopt,
     .eTally = ETally::NotReached,
     .bFailsRun = true,
     .pWords = [](FactsOf) { return std::string("Not converted (run stopped)"); }},
};

namespace detail {

// Row i holds outcome i, every outcome has a row, and a file is told a message exactly when it is skipped.
constexpr bool OutcomeRowsInOrder()
{
    if (std::size(kOutcomeRows) != static_cast<std::size_t>(EReportOutcome::Count)) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(kOutcomeRows); ++i) {
        const SOutcomeRow& row = kOutcomeRows[i];
        if (static_cast<std::size_t>(row.eOutcome) != i || row.szKey == nullptr || row.pWords == nullptr ||
            (row.pMessage != nullptr) != (row.eTally == ETally::Skipped)) {
            return false;
        }
    }
    return true;
}

// Every converter's result stands for exactly one outcome.
constexpr bool EachFileResultHasOneRow()
{
    for (int nResult = 0; nResult < static_cast<int>(EFileResult::Count); ++nResult) {
        int nRows = 0;
        for (const SOutcomeRow& row : kOutcomeRows) {
            nRows += row.eFrom == static_cast<EFileResult>(nResult) ? 1 : 0;
        }
        if (nRows != 1) {
            return false;
        }
    }
    return true;
}

} // namespace detail

static_assert(detail::OutcomeRowsInOrder(), "one row per outcome, in the outcomes' order");
static_assert(detail::EachFileResultHasOneRow(), "each converter's result stands for one outcome");

// The row of an outcome other than Count.
constexpr const SOutcomeRow& OutcomeRow(EReportOutcome eOutcome)
{
    return kOutcomeRows[static_cast<std::size_t>(eOutcome)];
}

// The outcome a converter's result stands for; EngineFailed for a number that names no result.
constexpr EReportOutcome ReportOutcomeOf(EFileResult eResult)
{
    for (const SOutcomeRow& row : kOutcomeRows) {
        if (row.eFrom == eResult) {
            return row.eOutcome;
        }
    }
    return EReportOutcome::EngineFailed;
}

// Whether a number received for an EFileResult names one.
constexpr bool IsFileResult(std::int32_t nValue)
{
    return nValue >= 0 && nValue < static_cast<std::int32_t>(EFileResult::Count);
}

// Adds a file that ended in eOutcome to the closing line's counts of a run: nConverted, nUpToDate, nSkipped.
template <typename TCounts>
void CountOutcome(EReportOutcome eOutcome, TCounts& counts)
{
    switch (OutcomeRow(eOutcome).eTally) {
    case ETally::Converted:
        ++counts.nConverted;
        break;
    case ETally::UpToDate:
        ++counts.nUpToDate;
        break;
    case ETally::Skipped:
        ++counts.nSkipped;
        break;
    case ETally::NotReached:
        break;
    }
}

} // namespace quillon
