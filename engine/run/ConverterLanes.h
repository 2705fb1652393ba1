// The converters of a run's lanes: each lane converts one file at a time, and
// the lanes work at once.
#pragma once

#include "engine/run/FileConverter.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quillon {

class CConverterLanes {
public:
    using MakeConverter = std::function<std::unique_ptr<IFileConverter>()>;

    // Up to nMaxLanes lanes, each with a converter made when the lane is first used.
    CConverterLanes(MakeConverter make, int nMaxLanes);
    // One lane converting with the given converter.
    explicit CConverterLanes(IFileConverter& only);

    int MaxLanes() const { return m_nMaxLanes; }
    // The converter of lane index, 0 <= index < MaxLanes(); any thread.
    IFileConverter& Lane(int index);
    // Closes every lane's converter, those made later too: for a process about to end. Any thread.
    void Close();
    // Ends the converters of lanes nLanes and up, and their helpers with them, so that fewer
    // parallel conversions leave no idle helper behind; a later run makes them again. No lane
    // may be converting.
    void EndLanesFrom(int nLanes);

private:
    MakeConverter m_make;
    int m_nMaxLanes;
    std::mutex m_mutex; // guards m_arrLanes, which lanes of other threads grow
    std::vector<std::unique_ptr<IFileConverter>> m_arrOwned;
    std::vector<IFileConverter*> m_arrLanes;
    bool m_bClosed = false;
};

} // namespace quillon
