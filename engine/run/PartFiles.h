// The hidden files a run writes its outputs into before they take their names:
// ".NAME.PID-INDEX.quillon-part" beside the output. No user file has such a name,
// and the process number tells a live run's work from the leftover of a killed one.
#pragma once

#include "engine/run/FileConverter.h"

#include <mutex>
#include <set>
#include <string>

namespace quillon {

class CPartFiles {
public:
    // The job of run-list entry index converting pdfPath into outputPath: into a part file
    // when its folder lets one be made, otherwise into the output itself, as a link is
    // written through. The first job of a folder removes the leftovers of killed runs there.
    SConvertJob PlanJob(const std::string& pdfPath, const std::string& outputPath, int index);

    // The file part nPart of entry index writes, beside outputPath.
    static std::string PartPath(const std::string& outputPath, int index, int nPart = 0);

private:
    void CleanFolderOnce(const std::string& folder);

    std::mutex m_mutex; // guards m_cleanedFolders, shared by the lanes
    std::set<std::string> m_cleanedFolders;
};

// Renames the job's part file onto the output, or removes it when that fails; true for a
// job written in place.
bool CommitPartFile(const SConvertJob& job);

// Whether name is a part file of a process other than this one that has ended.
bool IsLeftoverPart(const std::string& name);

} // namespace quillon
