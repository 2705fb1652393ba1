#include "ui/panel/ListedFiles.h"

namespace quillon {

bool CListedFiles::Add(const std::string& path)
{
    if (!m_setFiles.insert(path).second) {
        return false;
    }
    m_arrFiles.push_back(path);
    return true;
}

void CListedFiles::RemoveAt(std::size_t nRow)
{
    m_setFiles.erase(m_arrFiles.at(nRow));
    m_arrFiles.erase(m_arrFiles.begin() + static_cast<std::ptrdiff_t>(nRow));
}

void CListedFiles::Clear()
{
    m_arrFiles.clear();
    m_setFiles.clear();
}

void CListedFiles::CollectRunFiles(const std::function<bool(std::size_t nRow)>& fnIsTicked)
{
    m_arrRunFiles.clear();
    for (std::size_t nRow = 0; nRow < m_arrFiles.size(); ++nRow) {
        if (fnIsTicked(nRow)) {
            m_arrRunFiles.push_back(m_arrFiles[nRow]);
        }
    }
}

} // namespace quillon
