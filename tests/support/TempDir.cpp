/*
 * Gives tests a throwaway folder, a scoped working folder, whole-file reads and writes, and
 * polling waits for files that a run writes in the background. CTempDir and CWorkingDirGuard undo
 * their change in their destructors, which pass error codes so they never throw. WaitForBytes and
 * WaitForPartFile share one poller that calls a probe about once a millisecond until it gives a
 * non-empty path.
 */
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <thread>

namespace quillon::test {

CTempDir::CTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in pattern itself, so pattern holds the created
    // folder's path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_strPath = pattern + "/";
}

CTempDir::~CTempDir()
{
    // Tests may leave read-only folders behind; make them writable again so they can go.
    std::error_code ec;
    // Owner rights are added to each entry before increment() steps into it, so a folder a test
    // made unreadable can still be listed and emptied.
    for (auto it = std::filesystem::recursive_directory_iterator(m_strPath, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::filesystem::permissions(
            it->path(), std::filesystem::perms::owner_all,
            std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ec);
    }
    std::filesystem::remove_all(m_strPath, ec);
}

CWorkingDirGuard::CWorkingDirGuard(const std::string& folder)
    : m_strOld(std::filesystem::current_path().string())
{
    // Throws when folder cannot be entered, so a guard only exists once the change took effect.
    std::filesystem::current_path(folder);
}

CWorkingDirGuard::~CWorkingDirGuard()
{
    std::error_code ec;
    // An error code keeps the destructor from throwing while a failing test unwinds.
    std::filesystem::current_path(m_strOld, ec);
}

std::string WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

namespace {

// Polls until found gives a path, for at most 30 seconds; the last answer.
std::string PollFor(const std::function<std::string()>& found)
{
    std::string path = found();
    // The probe runs once before any sleep and up to 30000 more times, one millisecond apart,
    // stopping at its first non-empty answer.
    for (int i = 0; i < 30000 && path.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        path = found();
    }
    return path;
}

} // namespace

bool WaitForBytes(const std::string& path)
{
    return !PollFor([&] {
                std::error_code ec;
                // file_size reports an error as the largest value, which is above zero, so ec must
                // be checked too; the left operand runs first and sets it.
                return std::filesystem::file_size(path, ec) > 0 && !ec ? path : std::string();
            }).empty();
}

std::vector<std::string> PartFilesIn(const std::string& folder)
{
    std::vector<std::string> parts;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().string().ends_with(".quillon-part")) {
            parts.push_back(entry.path().string());
        }
    }
    return parts;
}

void SetFileAge(const std::string& path, int nSeconds)
{
    // Access and modification times both become now minus nSeconds; flags 0 follows a symbolic
    // link.
    const timespec times[2] = {{time(nullptr) - nSeconds, 0}, {time(nullptr) - nSeconds, 0}};
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        throw std::runtime_error("cannot set the times of " + path);
    }
}

std::string WaitForPartFile(const std::string& outputPath)
{
    const std::filesystem::path output(outputPath);
    // For "/t/out.pdf" the prefix is ".out.pdf.", which matches a part file such as
    // ".out.pdf.x.quillon-part" in "/t".
    const std::string prefix = "." + output.filename().string() + ".";
    return PollFor([&] {
        for (const std::string& part : PartFilesIn(output.parent_path().string())) {
            std::error_code ec;
            if (std::filesystem::path(part).filename().string().starts_with(prefix) &&
                std::filesystem::file_size(part, ec) > 0) {
                return part;
            }
        }
        return std::string();
    });
}

std::string ReadWholeFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool KeepsUserAttributes(const std::string& probePath)
{
    // The file is created or emptied first, and the one-byte attribute then stays on it when
    // setxattr succeeds.
    WriteWholeFile(probePath, "");
    return setxattr(probePath.c_str(), "user.quillon.probe", "1", 1, 0) == 0;
}

} // namespace quillon::test
