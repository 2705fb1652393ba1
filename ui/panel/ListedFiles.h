// CListedFiles: the file list's data. The paths of its rows in row order with the facts they
// sort by, the test for a path listed already, the run list taken from the ticked rows when a
// run starts, and what the last run told of each of them. Plain C++, so it is tested without
// windows.
#pragma once

#include "engine/run/FileReport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillon {

// What a row sorts by besides its name and result, read when its file was added.
struct SFileFacts {
    std::uint64_t nBytes = 0;
    // The creation time's local calendar time as the number YYYYMMDDhhmmss, which compares as
    // the time does; -1 when unknown.
    std::int64_t nCreated = -1;
};

class CListedFiles {
public:
    // The comparison is exact: paths that differ in letter case are different files.
    bool Contains(const std::string& path) const { return m_setFiles.count(path) != 0; }
    // Appends the path as the last row; false, changing nothing, when it is listed already.
    bool Add(const std::string& path, const SFileFacts& facts = {});
    // Makes room for nMore rows, so that adding many grows nothing step by step.
    void Reserve(std::size_t nMore);
    // nRow must be a row of the list.
    void RemoveAt(std::size_t nRow);
    void Clear();

    bool IsEmpty() const { return m_arrFiles.empty(); }
    const std::string& At(std::size_t nRow) const { return m_arrFiles.at(nRow); }
    const std::vector<std::string>& Files() const { return m_arrFiles; }
    const SFileFacts& FactsAt(std::size_t nRow) const { return m_arrFacts.at(nRow); }

    // Puts row arrOrder[i] at row i with its facts and results; arrOrder holds every row once.
    // The run list keeps its order and finds its rows where they went, also during the run.
    void Reorder(const std::vector<std::size_t>& arrOrder);

    // Empties the run list, then takes the path of every row that fnIsTicked says is ticked,
    // in row order. The run list stays as it is until the next call, which also forgets the
    // last run's account and the results of the rows it takes.
    void CollectRunFiles(const std::function<bool(std::size_t nRow)>& fnIsTicked);
    const std::vector<std::string>& RunFiles() const { return m_arrRunFiles; }

    // The row of run-list entry index while it still holds the entry's path; none otherwise,
    // as for an entry of an earlier run list.
    std::optional<std::size_t> RunRow(int index, const std::string& path) const;
    // Keeps what the run told of entry index, without the engine's own texts, as the run's
    // account, which is also its row's result; returns the row, or none when the report is not
    // of the run list's entry.
    std::optional<std::size_t> SetResult(int index, const SFileReport& report);
    // The row's last result; null until a run has told it.
    const SFileReport* ResultAt(std::size_t nRow) const;
    // The rows whose last result is a skip, in row order.
    std::vector<std::size_t> FailedRows() const;

    // The run has ended after dSeconds.
    void EndRun(double dSeconds) { m_dRunSeconds = dSeconds; }
    // What the last run told, in run-list order; entries it did not tell are left out.
    std::vector<SFileReport> RunReports() const;
    bool HasRunReport() const;
    SRunTotals RunTotals() const;

private:
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

    // Each account is kept once, so a list of many thousands of files grows by one per file:
    // the run's account holds those of its rows, and a row keeps its own only once a later
    // run list leaves it out.
    std::vector<std::string> m_arrFiles;
    std::unordered_set<std::string> m_setFiles;           // m_arrFiles, for the duplicate test
    std::vector<SFileFacts> m_arrFacts;                   // by row
    std::vector<std::optional<SFileReport>> m_arrResults; // by row: told by an earlier run
    std::vector<std::size_t> m_arrRowEntries;             // by row: its run-list entry, or kNoEntry
    std::vector<std::string> m_arrRunFiles;
    std::vector<std::size_t> m_arrRunRows; // the row of each run-list entry when the run started
    std::vector<std::optional<SFileReport>> m_arrRunReports; // by run-list entry
    double m_dRunSeconds = 0;
};

} // namespace quillon
