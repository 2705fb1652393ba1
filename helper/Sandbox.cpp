#include "helper/Sandbox.h"

#include "engine/run/OcrLanguages.h"
#include "helper/Landlock.h"
#include "helper/SeccompFilter.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_SANDBOX_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define QUILLON_SANDBOX_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_SANDBOX_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#define QUILLON_SANDBOX_TSAN 1
#endif

namespace quillon {
namespace {

// What Poppler, fontconfig, Tesseract and glibc read after the start, measured with strace:
// Poppler's data, fonts and Tesseract's languages under /usr, fontconfig's configuration and
// caches, and the time zone.
std::vector<std::string> ReadablePaths()
{
    return {"/usr", "/etc/fonts", "/var/cache/fontconfig", "/etc/localtime", TessdataFolder(),
            // The memory limit's crash handler reads the peak address space in its status.
            "/proc/self"};
}

// The sanitizer's runtime needs, and nothing else: LeakSanitizer stops the threads with ptrace
// and reads /proc/self; ThreadSanitizer writes its report where log_path says.
struct SSanitizerNeeds {
    SSyscallRelaxation syscalls;
    std::vector<std::string> arrReadable;
    std::vector<std::string> arrWritable;
    std::string strText;
};

#if defined(QUILLON_SANDBOX_TSAN)
// The folder of log_path in TSAN_OPTIONS, where the reports go; empty for standard error.
std::string TsanLogFolder()
{
    const char* options = std::getenv("TSAN_OPTIONS");
    const std::string text = options != nullptr ? options : "";
    const std::size_t nAt = text.find("log_path=");
    if (nAt == std::string::npos) {
        return {};
    }
    const std::string path = text.substr(nAt + 9, text.find(' ', nAt) - nAt - 9);
    const std::size_t nSlash = path.rfind('/');
    return nSlash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(nSlash, 1));
}
#endif

SSanitizerNeeds SanitizerNeeds()
{
    SSanitizerNeeds needs;
#if defined(QUILLON_SANDBOX_ASAN)
    needs.syscalls.bTrace = true;
    needs.arrReadable.emplace_back("/proc");
    needs.strText = "relaxed for AddressSanitizer: ptrace, prctl, wait4, getppid, a tracer process, /proc";
#endif
#if defined(QUILLON_SANDBOX_TSAN)
    const std::string folder = TsanLogFolder();
    if (!folder.empty()) {
        needs.arrWritable.push_back(folder);
        needs.strText = "relaxed for ThreadSanitizer: writing to " + folder;
    }
#endif
    return needs;
}

void CloseOtherDescriptors(int keepFd)
{
    std::vector<int> keep = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, keepFd};
    std::sort(keep.begin(), keep.end());
    int nFrom = 0;
    for (const int fd : keep) {
        if (fd > nFrom) {
            close_range(static_cast<unsigned>(nFrom), static_cast<unsigned>(fd - 1), 0);
        }
        nFrom = std::max(nFrom, fd + 1);
    }
    close_range(static_cast<unsigned>(nFrom), UINT_MAX, 0);
}

void AddNote(std::string& text, const std::string& note)
{
    if (!note.empty()) {
        text += (text.empty() ? "" : "; ") + note;
    }
}

} // namespace

std::string SSandboxLevel::Text() const
{
    std::string text;
    if (nLandlockAbi > 0) {
        text = "landlock " + std::to_string(nLandlockAbi);
    }
    if (bSeccomp) {
        text += text.empty() ? "seccomp" : ", seccomp";
    }
    if (bNoNetwork) {
        text += text.empty() ? "no network" : ", no network";
    }
    if (text.empty()) {
        text = "off";
    }
    if (!strRelaxed.empty()) {
        text += "; " + strRelaxed;
    }
    return text;
}

SSandboxLevel ConfineHelper(int keepFd)
{
    SSandboxLevel level;
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    CloseOtherDescriptors(keepFd);
    SSanitizerNeeds needs = SanitizerNeeds();
    std::vector<std::string> readable = ReadablePaths();
    readable.insert(readable.end(), needs.arrReadable.begin(), needs.arrReadable.end());
    const SLandlockResult landlock = RestrictWithLandlock(readable, needs.arrWritable);
    level.nLandlockAbi = landlock.nAbi;
    level.bNoNetwork = landlock.bNoNetwork;
    level.bSeccomp = InstallSyscallFilter(needs.syscalls);
    AddNote(level.strRelaxed, needs.strText);
    return level;
}

} // namespace quillon
