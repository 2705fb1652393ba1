#include "helper/MemoryLimit.h"

#include "engine/protocol/EngineProtocol.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace quillon {
namespace {

long g_nLimitKb = 0;

[[noreturn]] void ExitOutOfMemory()
{
    _exit(kEngineExitOutOfMemory);
}

// The peak address space in kB from /proc/self/status, with async-signal-safe calls only.
long PeakAddressSpaceKb()
{
    const int fd = open("/proc/self/status", O_RDONLY);
    if (fd < 0) {
        return 0;
    }
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (n <= 0) {
        return 0;
    }
    buffer[n] = '\0';
    const char* line = strstr(buffer, "VmPeak:");
    return line != nullptr ? strtol(line + 7, nullptr, 10) : 0;
}

// Not installed in sanitizer builds (see ApplyMemoryLimit).
[[maybe_unused]] void OnFatalSignal(int signal)
{
    // Within a 32 MB of the limit, the crash is the limit's doing.
    if (PeakAddressSpaceKb() + 32 * 1024 >= g_nLimitKb) {
        ExitOutOfMemory();
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}

} // namespace

void ApplyMemoryLimit(int nMegabytes)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers reserve terabytes of address space for themselves; their builds run without the limit.
    (void)nMegabytes;
#else
    g_nLimitKb = static_cast<long>(nMegabytes) * 1024;
    const rlim_t bytes = static_cast<rlim_t>(nMegabytes) * 1024 * 1024;
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
    std::set_new_handler(&ExitOutOfMemory);
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS}) {
        std::signal(signal, &OnFatalSignal);
    }
#endif
}

} // namespace quillon
