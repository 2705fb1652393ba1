#include "helper/Landlock.h"

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Debian 12's header stops at ABI 2; the later values are the kernel's.
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14) // ABI 3
#endif
#ifndef LANDLOCK_ACCESS_FS_IOCTL_DEV
#define LANDLOCK_ACCESS_FS_IOCTL_DEV (1ULL << 15) // ABI 5
#endif
#ifndef LANDLOCK_ACCESS_NET_BIND_TCP
#define LANDLOCK_ACCESS_NET_BIND_TCP (1ULL << 0) // ABI 4
#define LANDLOCK_ACCESS_NET_CONNECT_TCP (1ULL << 1)
#endif
#ifndef LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET
#define LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET (1ULL << 0) // ABI 6
#define LANDLOCK_SCOPE_SIGNAL (1ULL << 1)
#endif

namespace quillon {
namespace {

// The ruleset's attributes as ABI 6 and later read them; the kernel takes the size it is given,
// so older ABIs get the prefix they know.
struct SRulesetAttr {
    std::uint64_t handledAccessFs = 0;
    std::uint64_t handledAccessNet = 0;
    std::uint64_t scoped = 0;
};

constexpr std::uint64_t kFileRead = LANDLOCK_ACCESS_FS_READ_FILE;
constexpr std::uint64_t kDirRead = LANDLOCK_ACCESS_FS_READ_DIR;
// What a sanitizer's runtime may do in the folder of its reports.
constexpr std::uint64_t kFileWrite = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_TRUNCATE;
constexpr std::uint64_t kDirWrite = LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_REMOVE_FILE;

int KernelAbi()
{
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi < 0 ? 0 : static_cast<int>(abi);
}

std::uint64_t HandledFileRights(int nAbi)
{
    std::uint64_t rights = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1; // ABI 1: bits 0 to 12
    if (nAbi >= 2) {
        rights |= LANDLOCK_ACCESS_FS_REFER;
    }
    if (nAbi >= 3) {
        rights |= LANDLOCK_ACCESS_FS_TRUNCATE;
    }
    if (nAbi >= 5) {
        rights |= LANDLOCK_ACCESS_FS_IOCTL_DEV;
    }
    return rights;
}

// Allows rights beneath path; a file takes only the rights that apply to files.
bool AddPathRule(int rulesetFd, const std::string& path, std::uint64_t fileRights, std::uint64_t dirRights,
                 std::uint64_t handled)
{
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        return true; // nothing there to read
    }
    struct stat info {};
    const bool bDir = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    landlock_path_beneath_attr rule{};
    rule.allowed_access = (bDir ? fileRights | dirRights : fileRights) & handled;
    rule.parent_fd = fd;
    const long result = syscall(SYS_landlock_add_rule, rulesetFd, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    close(fd);
    return result == 0;
}

} // namespace

SLandlockResult RestrictWithLandlock(const std::vector<std::string>& arrReadable,
                                     const std::vector<std::string>& arrWritable)
{
    const int nAbi = KernelAbi();
    if (nAbi < 1) {
        return {};
    }
    SRulesetAttr attr;
    attr.handledAccessFs = HandledFileRights(nAbi);
    std::size_t nAttrSize = sizeof(attr.handledAccessFs);
    if (nAbi >= 4) {
        attr.handledAccessNet = LANDLOCK_ACCESS_NET_BIND_TCP | LANDLOCK_ACCESS_NET_CONNECT_TCP;
        nAttrSize = offsetof(SRulesetAttr, scoped);
    }
    if (nAbi >= 6) {
        attr.scoped = LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET | LANDLOCK_SCOPE_SIGNAL;
        nAttrSize = sizeof(attr);
    }
    const int rulesetFd = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, nAttrSize, 0));
    if (rulesetFd < 0) {
        return {};
    }
    bool bOk = true;
    for (const std::string& path : arrReadable) {
        bOk = bOk && AddPathRule(rulesetFd, path, kFileRead, kDirRead, attr.handledAccessFs);
    }
    for (const std::string& path : arrWritable) {
        bOk = bOk && AddPathRule(rulesetFd, path, kFileRead | kFileWrite, kDirRead | kDirWrite,
                                 attr.handledAccessFs);
    }
    // ABI 7's flags only tune the audit log: denials stay logged, which is what an attack should leave.
    bOk = bOk && syscall(SYS_landlock_restrict_self, rulesetFd, 0) == 0;
    close(rulesetFd);
    if (!bOk) {
        return {};
    }
    return {nAbi, nAbi >= 4};
}

} // namespace quillon
