#include "helper/FaultInjection.h"

#include <cstdlib>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>

namespace quillon {

std::function<void()> FaultInjection()
{
#if defined(QUILLON_FAULT_INJECTION)
    const char* value = std::getenv("QUILLON_TEST_FORBIDDEN_CALL");
    const std::string_view call = value != nullptr ? value : "";
    if (call == "execve") {
        // A program that, started, would hang until the file's time limit: only a kill ends it at once.
        return [] {
            const char* argv[] = {"sleep", "30", nullptr};
            syscall(SYS_execve, "/bin/sleep", argv, nullptr);
        };
    }
    if (call == "unlisted") {
        // Reads the kernel's log size: harmless, and no PDF engine's business.
        return [] { syscall(SYS_syslog, 10, nullptr, 0); };
    }
#endif
    return {};
}

} // namespace quillon
