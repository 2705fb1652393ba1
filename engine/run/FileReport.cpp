#include "engine/run/FileReport.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace quillon {
namespace {

std::string ConvertedText(const SFileReport& report)
{
    std::string text =
        "Converted, " + std::to_string(report.nPages) + (report.nPages == 1 ? " page" : " pages");
    if (report.nPagesWithoutText > 0) {
        text += ", " + std::to_string(report.nPagesWithoutText) + " without text";
    }
    if (report.nDroppedCharacters > 0) {
        text += ", " + std::to_string(report.nDroppedCharacters) +
                (report.nDroppedCharacters == 1 ? " character dropped" : " characters dropped");
    }
    return text;
}

} // namespace

std::string ResultText(const SFileReport& report)
{
    const std::string limit = std::to_string(report.nLimit);
    switch (report.eOutcome) {
    case EReportOutcome::Converted:
        return ConvertedText(report);
    case EReportOutcome::UpToDate:
        return "Up to date";
    case EReportOutcome::NotPdf:
        return "Skipped: not a valid PDF";
    case EReportOutcome::NeedsPassword:
        return "Skipped: needs a password";
    case EReportOutcome::CopyForbidden:
        return "Skipped: copying not allowed";
    case EReportOutcome::NoPages:
        return "Skipped: no pages";
    case EReportOutcome::PageRange:
        return "Skipped: no page in the page range";
    case EReportOutcome::NoProgress:
        return "Skipped: no progress for " + limit + " seconds";
    case EReportOutcome::OutOfMemory:
        return "Skipped: more than " + limit + " MB of memory";
    case EReportOutcome::EngineFailed:
        return "Skipped: the PDF engine failed";
    case EReportOutcome::CannotWrite:
        return "Skipped: cannot write the output";
    case EReportOutcome::Stopped:
        break;
    }
    return "Not converted (run stopped)";
}

bool IsSkip(EReportOutcome eOutcome)
{
    return eOutcome != EReportOutcome::Converted && eOutcome != EReportOutcome::UpToDate &&
           eOutcome != EReportOutcome::Stopped;
}

const char* OutcomeKey(EReportOutcome eOutcome)
{
    static constexpr const char* kKeys[] = {
        "converted",  "up_to_date",  "not_pdf",       "needs_password", "copy_forbidden", "no_pages",
        "page_range", "no_progress", "out_of_memory", "engine_failed",  "cannot_write",   "stopped",
    };
    return kKeys[static_cast<int>(eOutcome)];
}

std::string ReportLine(const SFileReport& report)
{
    const auto textOrNull = [](const std::string& text) {
        return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
    };
    const nlohmann::ordered_json line = {
        {"input", report.strInput},
        {"output", textOrNull(report.strOutput)},
        {"outcome", OutcomeKey(report.eOutcome)},
        {"message", textOrNull(report.strMessage)},
        {"pages", report.nPages},
        {"pages_without_text", report.nPagesWithoutText},
        {"dropped_characters", report.nDroppedCharacters},
        // Three decimals, as a number.
        {"seconds", std::round(report.dSeconds * 1000) / 1000},
    };
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ClosingLine(const SRunTotals& totals)
{
    // A decimal point whatever the locale.
    char seconds[32];
    const auto [end, error] =
        std::to_chars(seconds, seconds + sizeof seconds, totals.dSeconds, std::chars_format::fixed, 1);
    return "Converted " + std::to_string(totals.nConverted) + ", up to date " +
           std::to_string(totals.nUpToDate) + ", skipped " + std::to_string(totals.nSkipped) + ", in " +
           std::string(seconds, error == std::errc() ? end : seconds) + " s";
}

} // namespace quillon
