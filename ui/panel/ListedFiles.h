// CListedFiles: the file list's data. The paths of its rows in row order, the test for a path
// listed already, and the run list taken from the ticked rows when a run starts. Plain C++, so
// it is tested without windows.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillon {

class CListedFiles {
public:
    // The comparison is exact: paths that differ in letter case are different files.
    bool Contains(const std::string& path) const { return m_setFiles.count(path) != 0; }
    // Appends the path as the last row; false, changing nothing, when it is listed already.
    bool Add(const std::string& path);
    // nRow must be a row of the list.
    void RemoveAt(std::size_t nRow);
    void Clear();

    bool IsEmpty() const { return m_arrFiles.empty(); }
    const std::string& At(std::size_t nRow) const { return m_arrFiles.at(nRow); }
    const std::vector<std::string>& Files() const { return m_arrFiles; }

    // Empties the run list, then takes the path of every row that fnIsTicked says is ticked,
    // in row order. The run list stays as it is until the next call.
    void CollectRunFiles(const std::function<bool(std::size_t nRow)>& fnIsTicked);
    const std::vector<std::string>& RunFiles() const { return m_arrRunFiles; }

private:
    std::vector<std::string> m_arrFiles;
    std::unordered_set<std::string> m_setFiles; // m_arrFiles, for the duplicate test
    std::vector<std::string> m_arrRunFiles;
};

} // namespace quillon
