/*
 * Chooses where each conversion writes and looks after the hidden part files involved. PlanJob
 * writes in place when the output's folder is not writable or the output is a link; otherwise it
 * makes a part file with a random name through CreatePart. The first plan in each folder then runs
 * CleanFolderOnce, which passes every entry to RemoveIfLeftover. That function tells current
 * names, judged by their lock and age, from old names, judged by whether their process still runs.
 * m_mutex guards the set of cleaned folders and the folder that refused locks, since these are
 * shared across threads.
 */
#include "engine/run/PartFiles.h"

#include "platform/FilePathInfo.h"
#include "platform/HostName.h"
#include "util/Fnv1a.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

constexpr std::string_view kPartSuffix = ".quillon-part";
constexpr std::size_t kNameMax = 255;     // NAME_MAX of the file systems in use
constexpr std::size_t kRangeRoom = 3;     // "-63": page ranges never pass the 64 lanes
constexpr std::size_t kRandomDigits = 16; // hex digits of 64 random bits
constexpr std::size_t kHostMax = 64;
constexpr time_t kLeftoverAge = 10; // seconds: older than the moment between a file's creation and its lock

bool IsLink(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// This machine's name as one field of a file name: letters, digits and '-', the rest '_'.
const std::string& HostField()
{
    // A function-local static is set up once, safely across threads: the name is cut to 64 bytes,
    // each other character becomes '_', and an empty name becomes "host".
    static const std::string host = [] {
        std::string field = HostName().substr(0, kHostMax);
        for (char& c : field) {
            if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-') {
                c = '_';
            }
        }
        return field.empty() ? std::string("host") : field;
    }();
    return host;
}

std::uint64_t RandomBits()
{
    std::uint64_t value = 0;
    // Retried until all 8 bytes arrive, covering short reads and interrupted calls.
    while (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
    }
    return value;
}

bool IsHexDigits(std::string_view text)
{
    return text.size() == kRandomDigits &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool IsDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

enum class EPartName { None, Old, New };

// The last field of a part file's name before its suffix, with what kind of name it is:
// ".NAME.HOST.RANDOM[-PART]" now, ".NAME.PID-INDEX[-PART]" before.
EPartName KindOfName(std::string_view name, std::string_view& field)
{
    // Example: ".a.pdf.box.0123456789abcdef-2.quillon-part" gives field "0123456789abcdef-2", 16
    // hex digits and a digit-only range, with a further dot after the leading one, so New.
    // ".a.1234-0.quillon-part" has field "1234-0", not 16 hex digits, so Old, which IsOldLeftover
    // checks further.
    if (name.size() <= kPartSuffix.size() || name.front() != '.' || !name.ends_with(kPartSuffix)) {
        return EPartName::None;
    }
    const std::string_view stem = name.substr(0, name.size() - kPartSuffix.size());
    const std::size_t dot = stem.rfind('.');
    // dot 0 is the leading dot alone, so there is no field before the suffix.
    if (dot == 0 || dot == std::string_view::npos) {
        return EPartName::None;
    }
    field = stem.substr(dot + 1);
    const std::size_t dash = field.find('-');
    const std::string_view random = field.substr(0, dash);
    if (IsHexDigits(random) && (dash == std::string_view::npos || IsDigits(field.substr(dash + 1))) &&
        stem.rfind('.', dot - 1) != 0) {
        return EPartName::New;
    }
    return EPartName::Old;
}

bool ProcessHasEnded(pid_t pid)
{
    // Signal 0 only checks that the process exists; EPERM means it lives under another user, so it
    // has not ended.
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// Whether an old name's process, of this machine, has ended.
bool IsOldLeftover(std::string_view field)
{
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), pid);
    // The pid must be followed by '-', and must be above 0 because kill treats 0 and negative ids
    // as process groups.
    if (error != std::errc() || end == field.data() + field.size() || *end != '-' || pid <= 0) {
        return false;
    }
    return pid != getpid() && ProcessHasEnded(pid);
}

// A new name is a leftover when no run holds its lock and it is not just being made.
ELeftover RemoveIfUnlocked(const std::string& path, LockFileFn lock)
{
    // O_NOFOLLOW makes a link fail to open, so it is never judged, and O_NONBLOCK keeps a FIFO
    // from blocking the open.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return ELeftover::NotOne;
    }
    ELeftover eResult = ELeftover::NotOne;
    // A read lock conflicts with the write lock an owning run holds, so EAGAIN or EACCES leaves
    // the result NotOne.
    const int error = lock(fd, F_RDLCK);
    struct stat held {};
    struct stat named {};
    if (IsNoLocksError(error)) {
        eResult = ELeftover::NoLocks;
    } else if (error == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
               held.st_mtime < time(nullptr) - kLeftoverAge && lstat(path.c_str(), &named) == 0 &&
               named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
        // Removed while locked: no run can take the file up meanwhile.
        eResult = unlink(path.c_str()) == 0 ? ELeftover::Removed : ELeftover::NotOne;
    }
    // Closing the descriptor also lets go of the read lock.
    close(fd);
    return eResult;
}

} // namespace

SPlannedJob CPartFiles::PlanJob(const std::string& pdfPath, const std::string& outputPath)
{
    SPlannedJob planned{SConvertJob::InPlace(pdfPath, outputPath), {}};
    const std::string folder = CFilePathInfo(outputPath).GetFolder();
    // The folder must be writable and searchable to create a part file there; a link output is
    // written through, so the link itself stays.
    if (access(folder.c_str(), W_OK | X_OK) != 0 || IsLink(outputPath)) {
        return planned;
    }
    planned.partFile = CreatePart(outputPath);
    planned.job.strWritePath = planned.partFile.Path();
    // The run's own file tells whether the folder's file system takes locks at all.
    CleanFolderOnce(folder, !planned.partFile.IsUnlocked());
    return planned;
}

CPartFile CPartFiles::AddPart(const SConvertJob& first, int nPart)
{
    return CPartFile(PartPathOfRange(first.strWritePath, nPart), m_lock, first.strOutputPath);
}

std::optional<std::string> CPartFiles::TakeNoLocksFolder()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Hands out the folder only on the first call; later calls get nothing.
    if (!m_noLocksFolder || m_bNoLocksTold) {
        return std::nullopt;
    }
    m_bNoLocksTold = true;
    return m_noLocksFolder;
}

// A fresh random name, again on the rare clash.
CPartFile CPartFiles::CreatePart(const std::string& outputPath)
{
    const CFilePathInfo info(outputPath);
    CPartFile part;
    // At most three attempts, and after the first only while the name was taken (EEXIST); any
    // other error stops the loop.
    for (int nTry = 0; nTry < 3 && !part.IsCreated() && (nTry == 0 || part.CreateError() == EEXIST); ++nTry) {
        part = CPartFile(info.GetFolder() + PartFileName(info.GetFileName(), HostField(), RandomBits()),
                         m_lock, outputPath);
    }
    return part;
}

void CPartFiles::CleanFolderOnce(const std::string& folder, bool bLocks)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // A folder already in the set is left to the thread that took it first; the mutex is not
        // held during the scan, so other folders go on meanwhile.
        if (!m_cleanedFolders.insert(folder).second) {
            return;
        }
    }
    DIR* pDir = bLocks ? opendir(folder.c_str()) : nullptr;
    while (const dirent* pEntry = pDir != nullptr ? readdir(pDir) : nullptr) {
        // The first NoLocks answer ends the scan, because no other entry in that folder can be
        // judged either.
        if (RemoveIfLeftover(folder, pEntry->d_name, m_lock) == ELeftover::NoLocks) {
            bLocks = false;
            break;
        }
    }
    if (pDir != nullptr) {
        closedir(pDir);
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Only the first folder found without locks is kept.
    if (!bLocks && !m_noLocksFolder) {
        m_noLocksFolder = folder;
    }
}

std::string PartFileName(const std::string& outputName, const std::string& host, std::uint64_t random)
{
    const std::string tail = "." + host + "." + HexDigits64(random) + std::string(kPartSuffix);
    // The suffix is 13 bytes, so host "box" gives a 34-byte tail. A 200-byte name needs 1+200+34+3
    // = 238 bytes and is kept, while a 230-byte name needs 268 and is replaced by its hash.
    if (1 + outputName.size() + tail.size() + kRangeRoom > kNameMax) {
        return "." + HexDigits64(Fnv1a64(outputName)) + tail;
    }
    return "." + outputName + tail;
}

std::string PartPathOfRange(const std::string& firstPartPath, int nPart)
{
    // Expects a path ending in the suffix. Example: ".x.txt.box.R.quillon-part" with part 2
    // becomes ".x.txt.box.R-2.quillon-part".
    const std::string stem = firstPartPath.substr(0, firstPartPath.size() - kPartSuffix.size());
    return stem + "-" + std::to_string(nPart) + std::string(kPartSuffix);
}

bool CommitPartFile(const SConvertJob& job, CPartFile& partFile)
{
    // An in-place job has no part file to rename.
    return job.WritesInPlace() || partFile.CommitTo(job.strOutputPath);
}

ELeftover RemoveIfLeftover(const std::string& folder, const std::string& name, LockFileFn lock)
{
    std::string_view field;
    switch (KindOfName(name, field)) {
    case EPartName::New:
        return RemoveIfUnlocked(folder + name, lock);
    case EPartName::Old:
        return IsOldLeftover(field) && RemoveFile(folder + name) ? ELeftover::Removed : ELeftover::NotOne;
    case EPartName::None:
        break;
    }
    return ELeftover::NotOne;
}

void EmptyUnfinishedOutput(const std::string& outputPath, const SFileStamp& before)
{
    // When the stamp taken now matches the one taken before, the output is left as it stood.
    if (SFileStamp::OfTarget(outputPath).SameAs(before)) {
        return;
    }
    // An output that did not exist before is removed, unless its name is now a link; in that case
    // the else branch empties it instead.
    if (!before.bExists && !IsLink(outputPath)) {
        RemoveFile(outputPath);
    } else {
        EmptyFile(outputPath);
    }
}

} // namespace quillon
