/*
 * Hands out one converter per lane, made by the factory the first time a lane is asked for.
 * m_arrOwned keeps the made converters alive, while m_arrLanes holds the pointers handed out; a
 * borrowed converter appears only in m_arrLanes. One mutex orders growing, closing and trimming.
 */
#include "engine/run/ConverterLanes.h"

#include <algorithm>

namespace quillon {

CConverterLanes::CConverterLanes(MakeConverter make, int nMaxLanes)
    : m_make(std::move(make)), m_nMaxLanes(std::max(nMaxLanes, 1))
{
}

CConverterLanes::CConverterLanes(IFileConverter& only) : m_nMaxLanes(1), m_arrLanes{&only} {}

IFileConverter& CConverterLanes::Lane(int index)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto slot = static_cast<std::size_t>(index);
    // Lanes are made in order, so asking first for lane 3 makes lanes 0 to 3.
    while (m_arrLanes.size() <= slot) {
        m_arrOwned.push_back(m_make());
        m_arrLanes.push_back(m_arrOwned.back().get());
        // A lane made after Close is closed before it is handed out.
        if (m_bClosed) {
            m_arrLanes.back()->Close();
        }
    }
    return *m_arrLanes[slot];
}

void CConverterLanes::Close()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_bClosed = true;
    for (IFileConverter* pLane : m_arrLanes) {
        pLane->Close();
    }
}

void CConverterLanes::EndLanesFrom(int nLanes)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto nKeep = static_cast<std::size_t>(std::max(nLanes, 1));
    if (m_arrOwned.size() > nKeep) {
        m_arrLanes.resize(nKeep);
        m_arrOwned.resize(nKeep);
    }
}

} // namespace quillon
