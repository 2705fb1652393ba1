/*
 * Builds the texts a finished file leaves: the Result column words and the closing totals line,
 * and one JSON report line per file. ReportLine writes its keys in a fixed order with ordered_json
 * and adds the host and UTC finish time. Because dump replaces bytes that are not UTF-8, it also
 * adds base64 copies of paths that fail IsUtf8.
 */
#include "engine/run/FileReport.h"

#include "platform/HostName.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>

namespace quillon {
namespace {

// Whether text is UTF-8: the second byte's range also rules out overlong forms, surrogates and code
// points beyond U+10FFFF.
bool IsUtf8(std::string_view text)
{
    // Reads each byte as unsigned, so the comparisons with 0x80 and above hold whether char is
    // signed or not.
    const auto byte = [text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The lead byte sets the length: 0xF0 and up give 4, 0xE0 and up give 3, and the rest give
        // 2; for example, 0xC3 gives 2.
        const std::size_t nLength = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // Leads 0x80 to 0xC1 are continuation bytes or overlong two-byte starts. A sequence
        // running past the end also fails.
        if (lead < 0xC2 || lead > 0xF4 || i + nLength > text.size()) {
            return false;
        }
        // For example, lead 0xE0 needs 0xA0 to 0xBF next, since lower would be overlong; 0xED
        // stops at 0x9F, shutting out surrogates; 0xF4 stops at 0x8F, staying within U+10FFFF.
        const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (byte(i + 1) < low || byte(i + 1) > high) {
            return false;
        }
        // Every byte after the second must be a continuation byte, 0x80 to 0xBF.
        for (std::size_t k = i + 2; k < i + nLength; ++k) {
            if (byte(k) < 0x80 || byte(k) > 0xBF) {
                return false;
            }
        }
        i += nLength;
    }
    return true;
}

std::string Base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t nTaken = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // Packs up to three bytes into a 24-bit group; a short final group is filled with zero
            // bits.
            group = group << 8 | (k < nTaken ? static_cast<unsigned char>(bytes[i + k]) : 0U);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // Writes nTaken + 1 digits, then '='. For example, "M" (0x4D) gives group 0x4D0000, so
            // the text is "TQ==".
            text += k <= nTaken ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return text;
}

// "2026-12-16T07:40:12.345Z"; null for the epoch, which stands for a time not known.
nlohmann::ordered_json UtcTimeText(std::chrono::system_clock::time_point time)
{
    if (time == std::chrono::system_clock::time_point()) {
        return nullptr;
    }
    // The seconds and the three-digit fraction both come from this one millisecond count.
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96]; // room for any int the fields could hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(milliseconds % 1000));
    return text;
}

} // namespace

std::string ResultText(const SFileReport& report)
{
    const SOutcomeRow& row = OutcomeRow(report.eOutcome);
    // The outcome's row gives both the wording and the tally; outcomes tallied as skipped get the
    // "Skipped: " prefix.
    const std::string words = row.pWords({.strPdfPath = report.strInput,
                                          .strOutputPath = report.strOutput,
                                          .strMessage = report.strMessage,
                                          .nPages = report.nPages,
                                          .nLimit = report.nLimit,
                                          .nPagesWithoutText = report.nPagesWithoutText,
                                          .nDroppedCharacters = report.nDroppedCharacters});
    return row.eTally == ETally::Skipped ? "Skipped: " + words : words;
}

bool IsSkip(EReportOutcome eOutcome)
{
    return OutcomeRow(eOutcome).eTally == ETally::Skipped;
}

const char* OutcomeKey(EReportOutcome eOutcome)
{
    return OutcomeRow(eOutcome).szKey;
}

std::string ReportLine(const SFileReport& report, std::string_view shard)
{
    const auto textOrNull = [](const std::string& text) {
        // An empty output or message becomes JSON null rather than "".
        return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
    };
    // For example, seconds 1.23456 becomes 1.235.
    nlohmann::ordered_json line = {
        {"input", report.strInput},
        {"output", textOrNull(report.strOutput)},
        {"outcome", OutcomeKey(report.eOutcome)},
        {"message", textOrNull(report.strMessage)},
        {"pages", report.nPages},
        {"pages_without_text", report.nPagesWithoutText},
        {"dropped_characters", report.nDroppedCharacters},
        // Three decimals, as a number.
        {"seconds", std::round(report.dSeconds * 1000) / 1000},
        {"host", HostName()},
        {"finished", UtcTimeText(report.finished)},
    };
    if (!shard.empty()) {
        line["shard"] = shard;
    }
    // Two names that differ only in bytes that are not UTF-8 read alike with U+FFFD: their bytes tell them
    // apart.
    const std::pair<const char*, const std::string*> names[] = {{"input_bytes", &report.strInput},
                                                                {"output_bytes", &report.strOutput}};
    for (const auto& [szKey, pName] : names) {
        // Only a name that is not UTF-8 gets a bytes key.
        if (!IsUtf8(*pName)) {
            line[szKey] = Base64(*pName);
        }
    }
    // Indent -1 gives one compact line; the replace handler writes U+FFFD for bad bytes instead of
    // throwing.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ClosingLine(const SRunTotals& totals)
{
    // A decimal point whatever the locale.
    char seconds[32];
    // to_chars ignores the locale; fixed format with precision 1 turns 72.44 into "72.4".
    const auto [end, error] =
        std::to_chars(seconds, seconds + sizeof seconds, totals.dSeconds, std::chars_format::fixed, 1);
    // If to_chars fails, the number is left out of the text.
    return "Converted " + std::to_string(totals.nConverted) + ", up to date " +
           std::to_string(totals.nUpToDate) + ", skipped " + std::to_string(totals.nSkipped) + ", in " +
           std::string(seconds, error == std::errc() ? end : seconds) + " s";
}

} // namespace quillon
