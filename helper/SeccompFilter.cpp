#include "helper/SeccompFilter.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <sched.h>
#include <seccomp.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <ucontext.h>
#include <unistd.h>

namespace quillon {
namespace {

#if !defined(__x86_64__) && !defined(__aarch64__)
#error "the refused system calls are answered for x86_64 and aarch64 only"
#endif

// Counted by number; the numbers of both architectures stay below this.
constexpr int kSyscallSlots = 1024;
std::array<std::atomic<unsigned>, kSyscallSlots> g_refused{};

// SIGSYS from the filter: counts the call and lets it fail with ENOSYS. Async-signal-safe.
void OnRefusedCall(int, siginfo_t* info, void* context)
{
    const int nCall = info->si_syscall;
    if (nCall >= 0 && nCall < kSyscallSlots) {
        g_refused[static_cast<std::size_t>(nCall)].fetch_add(1, std::memory_order_relaxed);
    }
    auto* uc = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
    uc->uc_mcontext.gregs[REG_RAX] = -ENOSYS;
#else
    uc->uc_mcontext.regs[0] = static_cast<unsigned long long>(-ENOSYS);
#endif
}

// clang-format off
// What the helper does, measured with strace -f over the corpus in both encodings, HTML, OCR and
// the summary: reading and writing its descriptors, Poppler's and fontconfig's data, memory,
// threads, time.
constexpr const char* kMeasured[] = {
    "read", "write", "pread64", "lseek", "close", "dup", "dup2", "fcntl", "openat", "newfstatat", "access",
    "readlink", "getdents64", "fstatfs", "fadvise64", "mmap", "munmap", "mprotect", "madvise", "futex",
    "set_robust_list", "rseq", "sched_getaffinity", "getrandom", "clock_gettime", "poll", "sendto",
    "prlimit64", "sysinfo", "rt_sigaction", "rt_sigprocmask",
};

// What its code does on paths the corpus did not take: ending (and abort), the SIGSYS handler's
// return, the sleep of the watch on the program, descriptors that come over the socket, outputs
// emptied or flushed, large reallocations; and aarch64's names of the calls above.
constexpr const char* kAllowed[] = {
    "exit", "exit_group", "rt_sigreturn", "getpid", "gettid", "sched_yield", "clock_nanosleep", "nanosleep",
    "recvfrom", "recvmsg", "sendmsg", "ftruncate", "fsync", "fdatasync", "pwrite64", "writev", "mremap",
    "brk", "faccessat", "readlinkat", "dup3", "ppoll", "fstat", "gettimeofday",
    // A timed wait stopped by Ctrl+Z goes on through it after SIGCONT.
    "restart_syscall",
};

// No business in a PDF engine: the helper is ended at once.
constexpr const char* kKilled[] = {
    "execve", "execveat", "ptrace", "process_vm_readv", "process_vm_writev", "connect", "bind", "mount",
    "unshare", "setns", "bpf", "perf_event_open", "userfaultfd", "io_uring_setup", "io_uring_enter",
    "io_uring_register", "keyctl",
};
// clang-format on

constexpr scmp_datum_t kNamespaceFlags =
    CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS | CLONE_NEWIPC | CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET;

// A name libseccomp does not know on this architecture (open on aarch64) is left out.
bool AddRule(scmp_filter_ctx filter, std::uint32_t action, const char* name,
             std::initializer_list<scmp_arg_cmp> args = {})
{
    const int nCall = seccomp_syscall_resolve_name(name);
    if (nCall == __NR_SCMP_ERROR) {
        return true;
    }
    return seccomp_rule_add_array(filter, action, nCall, static_cast<unsigned>(args.size()), args.begin()) ==
           0;
}

bool AddRules(scmp_filter_ctx filter, const SSyscallRelaxation& relax)
{
    bool bOk = true;
    for (const char* name : kMeasured) {
        bOk = bOk && AddRule(filter, SCMP_ACT_ALLOW, name);
    }
    for (const char* name : kAllowed) {
        bOk = bOk && AddRule(filter, SCMP_ACT_ALLOW, name);
    }
    if (relax.bTrace) {
        for (const char* name : {"prctl", "wait4", "getppid", "sigaltstack"}) {
            bOk = bOk && AddRule(filter, SCMP_ACT_ALLOW, name);
        }
    }
    for (const char* name : kKilled) {
        const bool bRelaxed = relax.bTrace && std::string_view(name) == "ptrace";
        bOk = bOk && AddRule(filter, bRelaxed ? SCMP_ACT_ALLOW : SCMP_ACT_KILL_PROCESS, name);
    }
    // glibc starts each thread with clone3 and falls back to clone on ENOSYS, silently: clone3's
    // flags sit in memory the filter cannot read, clone's are an argument it checks. Threads only,
    // in no new namespace (LeakSanitizer's tracer is a process sharing the memory).
    const scmp_datum_t mask = kNamespaceFlags | CLONE_THREAD;
    const scmp_datum_t wanted = relax.bTrace ? 0 : CLONE_THREAD;
    const scmp_datum_t checked = relax.bTrace ? kNamespaceFlags : mask;
    bOk = bOk && AddRule(filter, SCMP_ACT_ERRNO(ENOSYS), "clone3");
    bOk = bOk && AddRule(filter, SCMP_ACT_ALLOW, "clone", {SCMP_A0(SCMP_CMP_MASKED_EQ, checked, wanted)});
    // abort and raise signal the helper's own threads, nobody else.
    bOk = bOk && AddRule(filter, SCMP_ACT_ALLOW, "tgkill",
                         {SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(getpid()))});
    bOk = bOk && AddRule(filter, SCMP_ACT_KILL_PROCESS, "socket", {SCMP_A0(SCMP_CMP_NE, AF_UNIX)});
    // stdio asks whether standard error is a terminal.
    bOk = bOk && AddRule(filter, SCMP_ACT_ALLOW, "ioctl", {SCMP_A1(SCMP_CMP_EQ, TCGETS)});
    return bOk;
}

} // namespace

bool InstallSyscallFilter(const SSyscallRelaxation& relax)
{
    struct sigaction action {};
    action.sa_sigaction = OnRefusedCall;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGSYS, &action, nullptr) != 0) {
        return false;
    }
    const scmp_filter_ctx filter = seccomp_init(SCMP_ACT_TRAP);
    if (filter == nullptr) {
        return false;
    }
    const bool bOk = seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1) == 0 && AddRules(filter, relax) &&
                     seccomp_load(filter) == 0;
    seccomp_release(filter);
    return bOk;
}

std::vector<std::string> TakeRefusedCalls()
{
    std::vector<std::string> texts;
    for (int nCall = 0; nCall < kSyscallSlots; ++nCall) {
        const unsigned nTimes =
            g_refused[static_cast<std::size_t>(nCall)].exchange(0, std::memory_order_relaxed);
        if (nTimes == 0) {
            continue;
        }
        char* name = seccomp_syscall_resolve_num_arch(SCMP_ARCH_NATIVE, nCall);
        texts.push_back("the sandbox refused the system call " + std::string(name != nullptr ? name : "?") +
                        " " + std::to_string(nTimes) + (nTimes == 1 ? " time" : " times"));
        std::free(name);
    }
    return texts;
}

} // namespace quillon
