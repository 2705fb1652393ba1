/*
 * Keeps the rows as parallel vectors indexed by row (paths, facts, earlier results and run-list
 * entry), a set of the paths for the duplicate test, and a run list of paths, their rows and their
 * reports indexed by entry. Add, RemoveAt, Clear and Reorder change every row vector together,
 * keeping them the same length. A row's result is read through its run-list entry while it has
 * one, and from its own slot otherwise.
 */
#include "ui/panel/ListedFiles.h"

#include "engine/run/OutcomeTable.h"

#include <algorithm>
#include <utility>

namespace quillon {

namespace {

// Puts arr[arrOrder[i]] at i.
template <typename T>
void Permute(std::vector<T>& arr, const std::vector<std::size_t>& arrOrder)
{
    // Each element is moved out once, so arrOrder must hold every index exactly once; a repeated
    // index would take an element already moved from.
    std::vector<T> arrMoved;
    arrMoved.reserve(arr.size());
    for (const std::size_t nOld : arrOrder) {
        arrMoved.push_back(std::move(arr[nOld]));
    }
    arr = std::move(arrMoved);
}

} // namespace

bool CListedFiles::Add(const std::string& path, const SFileFacts& facts)
{
    // The set is tested first, so a duplicate leaves every row vector untouched.
    if (!m_setFiles.insert(path).second) {
        return false;
    }
    m_arrFiles.push_back(path);
    m_arrFacts.push_back(facts);
    // A new row starts with no earlier result and no run-list entry.
    m_arrResults.emplace_back();
    m_arrRowEntries.push_back(kNoEntry);
    return true;
}

void CListedFiles::Reserve(std::size_t nMore)
{
    const std::size_t nRows = m_arrFiles.size() + nMore;
    m_arrFiles.reserve(nRows);
    m_setFiles.reserve(nRows);
    m_arrFacts.reserve(nRows);
    m_arrResults.reserve(nRows);
    m_arrRowEntries.reserve(nRows);
}

void CListedFiles::RemoveAt(std::size_t nRow)
{
    // at() throws for a row past the end before anything is erased, so an out-of-range nRow
    // changes nothing.
    m_setFiles.erase(m_arrFiles.at(nRow));
    m_arrFiles.erase(m_arrFiles.begin() + static_cast<std::ptrdiff_t>(nRow));
    m_arrFacts.erase(m_arrFacts.begin() + static_cast<std::ptrdiff_t>(nRow));
    m_arrResults.erase(m_arrResults.begin() + static_cast<std::ptrdiff_t>(nRow));
    m_arrRowEntries.erase(m_arrRowEntries.begin() + static_cast<std::ptrdiff_t>(nRow));
}

void CListedFiles::Clear()
{
    m_arrFiles.clear();
    m_setFiles.clear();
    m_arrFacts.clear();
    m_arrResults.clear();
    m_arrRowEntries.clear();
}

void CListedFiles::Reorder(const std::vector<std::size_t>& arrOrder)
{
    Permute(m_arrFiles, arrOrder);
    Permute(m_arrFacts, arrOrder);
    Permute(m_arrResults, arrOrder);
    Permute(m_arrRowEntries, arrOrder);
    // arrNewRow inverts arrOrder: for arrOrder {2,0,1}, row 2 went to 0, row 0 to 1 and row 1 to
    // 2, so arrNewRow is {1,2,0}.
    std::vector<std::size_t> arrNewRow(arrOrder.size());
    for (std::size_t nNew = 0; nNew < arrOrder.size(); ++nNew) {
        arrNewRow[arrOrder[nNew]] = nNew;
    }
    // A row removed since the run started stays out of reach: RunRow finds another path there.
    for (std::size_t& nRow : m_arrRunRows) {
        if (nRow < arrNewRow.size()) {
            nRow = arrNewRow[nRow];
        }
    }
}

void CListedFiles::CollectRunFiles(const std::function<bool(std::size_t nRow)>& fnIsTicked)
{
    m_arrRunFiles.clear();
    m_arrRunRows.clear();
    for (std::size_t nRow = 0; nRow < m_arrFiles.size(); ++nRow) {
        // A reference, so the entry number written below is the row's own.
        std::size_t& nEntry = m_arrRowEntries[nRow];
        if (fnIsTicked(nRow)) {
            m_arrRunFiles.push_back(m_arrFiles[nRow]);
            m_arrRunRows.push_back(nRow);
            // A ticked row drops its own result; until the new run tells it, ResultAt finds the
            // fresh entry empty and returns null.
            m_arrResults[nRow].reset();
            nEntry = m_arrRunFiles.size() - 1;
        } else {
            // An unticked row that had an entry in the previous run takes that entry's report as
            // its own. This must happen before m_arrRunReports is replaced below. If that run
            // never told it, the row stays without a result, because its slot was emptied when the
            // row was taken.
            if (nEntry != kNoEntry && m_arrRunReports[nEntry]) {
                m_arrResults[nRow] = std::move(m_arrRunReports[nEntry]);
            }
            nEntry = kNoEntry;
        }
    }
    // Replaced only after the loop, because the loop still reads the previous run's reports.
    m_arrRunReports.assign(m_arrRunFiles.size(), std::nullopt);
    m_dRunSeconds = 0;
}

std::optional<std::size_t> CListedFiles::RunRow(int index, const std::string& path) const
{
    // A negative or past-the-end index gives none.
    if (index < 0 || static_cast<std::size_t>(index) >= m_arrRunRows.size()) {
        return std::nullopt;
    }
    const std::size_t nEntry = static_cast<std::size_t>(index);
    const std::size_t nRow = m_arrRunRows[nEntry];
    // Both the entry's path and the row's current path must match, so a row removed, or moved by a
    // removal, since the run started is not written to.
    if (m_arrRunFiles[nEntry] != path || nRow >= m_arrFiles.size() || m_arrFiles[nRow] != path) {
        return std::nullopt;
    }
    return nRow;
}

std::optional<std::size_t> CListedFiles::SetResult(int index, const SFileReport& report)
{
    const std::optional<std::size_t> nRow = RunRow(index, report.strInput);
    if (nRow) {
        // The window never shows the engine's own texts; thousands of rows would keep them all.
        SFileReport& kept = m_arrRunReports[static_cast<std::size_t>(index)].emplace(report);
        kept.arrDiagnostics = std::vector<std::string>(); // frees the buffer, as clear() would not
    }
    return nRow;
}

const SFileReport* CListedFiles::ResultAt(std::size_t nRow) const
{
    // at() bounds the row; a row with no entry reads its own slot.
    const std::size_t nEntry = m_arrRowEntries.at(nRow);
    const std::optional<SFileReport>& result =
        nEntry != kNoEntry ? m_arrRunReports[nEntry] : m_arrResults[nRow];
    return result ? &*result : nullptr;
}

std::vector<std::size_t> CListedFiles::FailedRows() const
{
    std::vector<std::size_t> arrRows;
    for (std::size_t nRow = 0; nRow < m_arrFiles.size(); ++nRow) {
        if (const SFileReport* pResult = ResultAt(nRow); pResult && IsSkip(pResult->eOutcome)) {
            arrRows.push_back(nRow);
        }
    }
    return arrRows;
}

std::vector<SFileReport> CListedFiles::RunReports() const
{
    std::vector<SFileReport> arrReports;
    for (const std::optional<SFileReport>& report : m_arrRunReports) {
        if (report) {
            arrReports.push_back(*report);
        }
    }
    return arrReports;
}

bool CListedFiles::HasRunReport() const
{
    return std::any_of(m_arrRunReports.begin(), m_arrRunReports.end(),
                       [](const std::optional<SFileReport>& report) { return report.has_value(); });
}

SRunTotals CListedFiles::RunTotals() const
{
    SRunTotals totals;
    totals.dSeconds = m_dRunSeconds;
    // Only the entries that were told are counted; the seconds are those EndRun gave, zero until
    // it is called after CollectRunFiles.
    for (const std::optional<SFileReport>& report : m_arrRunReports) {
        if (report) {
            CountOutcome(report->eOutcome, totals);
        }
    }
    return totals;
}

} // namespace quillon
