// The hidden files a run writes its outputs into before they take their names:
// ".NAME.HOST.RANDOM[-PART].quillon-part" beside the output, unique across machines and
// containers, each held locked by its run (CPartFile). No user file has such a name. A
// clean-up removes a leftover only when it can take its lock and it is some seconds old,
// and the old names ".NAME.PID-INDEX[-PART].quillon-part" when their process has ended.
#pragma once

#include "engine/run/FileConverter.h"
#include "engine/run/PartFile.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace quillon {

// A job as planned, with the part file it writes into when it does not write in place.
struct SPlannedJob {
    SConvertJob job;
    CPartFile partFile;
};

class CPartFiles {
public:
    explicit CPartFiles(LockFileFn lock = LockWholeFile) : m_lock(lock) {}

    // The job converting pdfPath into outputPath: into a part file when its folder lets one be
    // made, otherwise into the output itself, as a link is written through. The first job of a
    // folder removes the leftovers of other runs there. Any thread.
    SPlannedJob PlanJob(const std::string& pdfPath, const std::string& outputPath);

    // The part file of page range nPart (1 and up) of a job planned with one; any thread.
    CPartFile AddPart(const SConvertJob& first, int nPart);

    // Once per run: the first folder where nothing was cleaned, its file system refusing locks.
    std::optional<std::string> TakeNoLocksFolder();

private:
    void CleanFolderOnce(const std::string& folder, bool bLocks);
    CPartFile CreatePart(const std::string& outputPath);

    const LockFileFn m_lock;
    std::mutex m_mutex; // guards the members below, shared by the lanes
    std::set<std::string> m_cleanedFolders;
    std::optional<std::string> m_noLocksFolder;
    bool m_bNoLocksTold = false;
};

// The name of the part file for the output name; a hash stands in for the name when the whole
// would be too long for the file system (255 bytes) with any page-range number added.
std::string PartFileName(const std::string& outputName, const std::string& host, std::uint64_t random);

// The part file of page range nPart beside the first range's part file.
std::string PartPathOfRange(const std::string& firstPartPath, int nPart);

// Renames the job's part file onto the output, or removes it when that fails; true for a
// job written in place.
bool CommitPartFile(const SConvertJob& job, CPartFile& partFile);

enum class ELeftover {
    NotOne,  // in use, too young, or no part file of ours
    Removed, // a leftover, now removed
    NoLocks, // its file system refuses locks: nothing can be told
};

// Removes the part file name in folder when no run holds it: a new name whose lock can be taken
// and which is older than ten seconds, or an old name whose process has ended on this machine.
ELeftover RemoveIfLeftover(const std::string& folder, const std::string& name, LockFileFn lock);

// An output written in place whose conversion failed after it had begun writing (it is no longer
// what stood there before) is cut to nothing, never left half written; one that did not exist
// before is removed.
void EmptyUnfinishedOutput(const std::string& outputPath, const SFileStamp& before);

} // namespace quillon
