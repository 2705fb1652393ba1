#include "cli/ReportSummary.h"

#include "cli/InputRecords.h"
#include "engine/run/FileReport.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace quillon {
namespace {

constexpr int kExitAllDone = 0;
constexpr int kExitNotDone = 1;
constexpr int kExitNotReport = 2;

// What a report line tells of its input.
struct SReportEntry {
    std::string strInput; // the path's bytes
    EReportOutcome eOutcome = EReportOutcome::Stopped;
    std::optional<std::string> strFinished; // "2026-12-16T07:40:12.345Z", which sorts by time
};

std::optional<EReportOutcome> OutcomeOfKey(const std::string& key)
{
    for (int nOutcome = 0; nOutcome < static_cast<int>(EReportOutcome::Count); ++nOutcome) {
        if (key == OutcomeKey(static_cast<EReportOutcome>(nOutcome))) {
            return static_cast<EReportOutcome>(nOutcome);
        }
    }
    return std::nullopt;
}

// The bytes of base64 text; none when it is not base64.
std::optional<std::string> FromBase64(const std::string& text)
{
    static constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    std::uint32_t group = 0;
    int nBits = 0;
    const std::size_t nPadding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    for (std::size_t i = 0; i < text.size() - nPadding; ++i) {
        const std::size_t digit = kDigits.find(text[i]);
        if (digit == std::string_view::npos) {
            return std::nullopt;
        }
        group = group << 6 | static_cast<std::uint32_t>(digit);
        nBits += 6;
        if (nBits >= 8) {
            nBits -= 8;
            bytes += static_cast<char>((group >> nBits) & 0xFF);
        }
    }
    return bytes;
}

// The entry of a line that our reports write; none for anything else.
std::optional<SReportEntry> ParseReportLine(const std::string& line)
{
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    if (!object.is_object() || !object.contains("input") || !object["input"].is_string() ||
        !object.contains("outcome") || !object["outcome"].is_string()) {
        return std::nullopt;
    }
    SReportEntry entry;
    const std::optional<EReportOutcome> eOutcome = OutcomeOfKey(object["outcome"].get<std::string>());
    if (!eOutcome) {
        return std::nullopt;
    }
    entry.eOutcome = *eOutcome;
    entry.strInput = object["input"].get<std::string>();
    // The bytes of a name that is not UTF-8 tell it apart from one that reads alike.
    if (const auto bytes = object.find("input_bytes"); bytes != object.end()) {
        const std::optional<std::string> input = bytes->is_string() ? FromBase64(*bytes) : std::nullopt;
        if (!input) {
            return std::nullopt;
        }
        entry.strInput = *input;
    }
    if (const auto finished = object.find("finished"); finished != object.end() && !finished->is_null()) {
        if (!finished->is_string()) {
            return std::nullopt;
        }
        entry.strFinished = finished->get<std::string>();
    }
    return entry;
}

class CReportTally {
public:
    // Takes the lines of one report; an error text when it is not one or cannot be read.
    std::string Read(const std::string& path)
    {
        CInputRecords lines(path, '\n');
        std::size_t nLine = 0;
        for (std::string line; lines.Next(line);) {
            ++nLine;
            const std::optional<SReportEntry> entry = ParseReportLine(line);
            if (!entry) {
                return path + ": line " + std::to_string(nLine) + ": not a report line";
            }
            Take(*entry);
        }
        return lines.Error() == 0 ? "" : path + ": " + std::strerror(lines.Error());
    }

    // The counts, then the inputs not done; whether every input is done.
    bool Print(std::ostream& out) const
    {
        std::array<std::size_t, static_cast<std::size_t>(EReportOutcome::Count)> counts{};
        for (const SReportEntry& entry : m_arrLast) {
            ++counts[static_cast<std::size_t>(entry.eOutcome)];
        }
        for (std::size_t nOutcome = 0; nOutcome < counts.size(); ++nOutcome) {
            out << OutcomeKey(static_cast<EReportOutcome>(nOutcome)) << ' ' << counts[nOutcome] << '\n';
        }
        bool bAllDone = true;
        for (const SReportEntry& entry : m_arrLast) {
            if (!IsDone(entry.eOutcome)) {
                out << entry.strInput << '\n';
                bAllDone = false;
            }
        }
        return bAllDone;
    }

private:
    static bool IsDone(EReportOutcome eOutcome)
    {
        return eOutcome == EReportOutcome::Converted || eOutcome == EReportOutcome::UpToDate;
    }

    // A line read later wins unless the kept one finished later.
    void Take(SReportEntry entry)
    {
        const auto [found, bNew] = m_indexOf.try_emplace(entry.strInput, m_arrLast.size());
        if (bNew) {
            m_arrLast.push_back(std::move(entry));
            return;
        }
        SReportEntry& kept = m_arrLast[found->second];
        if (entry.strFinished >= kept.strFinished) {
            kept = std::move(entry);
        }
    }

    std::vector<SReportEntry> m_arrLast; // each input's winning line, in the order first read
    std::unordered_map<std::string, std::size_t> m_indexOf;
};

} // namespace

int SummarizeReports(const std::vector<std::string>& reportPaths, std::ostream& out, std::ostream& err)
{
    CReportTally tally;
    for (const std::string& path : reportPaths) {
        if (const std::string error = tally.Read(path); !error.empty()) {
            err << "quillon-cli: " << error << "\n";
            return kExitNotReport;
        }
    }
    return tally.Print(out) ? kExitAllDone : kExitNotDone;
}

} // namespace quillon
