#include "engine/run/PartFiles.h"

#include "platform/FileSystem.h"
#include "util/FilePathInfo.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

constexpr std::string_view kPartSuffix = ".quillon-part";

bool IsLink(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool ProcessHasEnded(pid_t pid)
{
    return kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

SConvertJob CPartFiles::PlanJob(const std::string& pdfPath, const std::string& outputPath, int index)
{
    SConvertJob job = SConvertJob::InPlace(pdfPath, outputPath);
    const std::string folder = CFilePathInfo(outputPath).GetFolder();
    if (access(folder.c_str(), W_OK | X_OK) != 0 || IsLink(outputPath)) {
        return job;
    }
    CleanFolderOnce(folder);
    job.strWritePath = PartPath(outputPath, index);
    return job;
}

std::string CPartFiles::PartPath(const std::string& outputPath, int index, int nPart)
{
    const CFilePathInfo info(outputPath);
    std::string path = info.GetFolder() + "." + info.GetFileName() + "." + std::to_string(getpid()) + "-" +
                       std::to_string(index);
    if (nPart > 0) {
        path += "-" + std::to_string(nPart);
    }
    return path + std::string(kPartSuffix);
}

void CPartFiles::CleanFolderOnce(const std::string& folder)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_cleanedFolders.insert(folder).second) {
            return;
        }
    }
    DIR* pDir = opendir(folder.c_str());
    if (pDir == nullptr) {
        return;
    }
    while (const dirent* pEntry = readdir(pDir)) {
        if (IsLeftoverPart(pEntry->d_name)) {
            DeleteFile(folder + pEntry->d_name);
        }
    }
    closedir(pDir);
}

bool CommitPartFile(const SConvertJob& job)
{
    if (job.WritesInPlace()) {
        return true;
    }
    if (std::rename(job.strWritePath.c_str(), job.strOutputPath.c_str()) == 0) {
        return true;
    }
    DeleteFile(job.strWritePath);
    return false;
}

bool IsLeftoverPart(const std::string& name)
{
    const std::string_view text(name);
    if (text.size() <= kPartSuffix.size() || text.front() != '.' || !text.ends_with(kPartSuffix)) {
        return false;
    }
    const std::string_view stem = text.substr(0, text.size() - kPartSuffix.size());
    const std::size_t dot = stem.rfind('.');
    if (dot == 0 || dot == std::string_view::npos) {
        return false;
    }
    const std::string_view numbers = stem.substr(dot + 1);
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(numbers.data(), numbers.data() + numbers.size(), pid);
    if (error != std::errc() || end == numbers.data() + numbers.size() || *end != '-' || pid <= 0) {
        return false;
    }
    return pid != getpid() && ProcessHasEnded(pid);
}

} // namespace quillon
