/*
 * Splits one path into folder, title and extension once, at construction, and reads the file's
 * size and times through statx on each query instead of keeping them. GetSize and GetTime use only
 * the fields statx marks in stx_mask; GetTime picks a timestamp by kind and turns it into local
 * calendar time. GetLongPath hands the unquoted path to PathExists and MakeAbsolutePath.
 */
#include "platform/FilePathInfo.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace quillon {

namespace {

// A field the file system cannot supply comes back unset in stx_mask, which is why every reader
// below tests the mask bit before using the field.
constexpr unsigned int kFactsMask = STATX_SIZE | STATX_BTIME | STATX_ATIME | STATX_MTIME;

// Read anew on every call: the file may change while the object lives.
std::optional<struct statx> ReadFacts(const std::string& path)
{
    struct statx facts {};
    if (statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, kFactsMask, &facts) != 0) {
        return std::nullopt;
    }
    return facts;
}

const struct statx_timestamp* PickTime(const struct statx& facts, CFilePathInfo::ETimeKind kind)
{
    const bool bHasWrite = (facts.stx_mask & STATX_MTIME) != 0;
    switch (kind) {
    case CFilePathInfo::TimeCreation:
        if ((facts.stx_mask & STATX_BTIME) != 0) {
            return &facts.stx_btime;
        }
        return bHasWrite ? &facts.stx_mtime : nullptr;
    case CFilePathInfo::TimeLastAccess:
        return (facts.stx_mask & STATX_ATIME) != 0 ? &facts.stx_atime : nullptr;
    case CFilePathInfo::TimeLastWrite:
        return bHasWrite ? &facts.stx_mtime : nullptr;
    }
    return nullptr;
}

} // namespace

CFilePathInfo::CFilePathInfo(std::string path) : m_strPath(std::move(path)), m_strFullPath(m_strPath)
{
    // Quotes are stripped only when both ends carry one; a lone '"' stays part of the path.
    if (m_strFullPath.size() >= 2 && m_strFullPath.front() == '"' && m_strFullPath.back() == '"') {
        m_strFullPath = m_strFullPath.substr(1, m_strFullPath.size() - 2);
    }
    const std::size_t nSlash = m_strFullPath.rfind('/');
    const std::size_t nNameStart = nSlash == std::string::npos ? 0 : nSlash + 1;
    m_strDirectory = m_strFullPath.substr(0, nNameStart);
    const std::string strName = m_strFullPath.substr(nNameStart);
    // Example "/a/b.tar.gz": folder "/a/", title "b.tar", extension "gz". For ".bashrc" the dot is
    // at 0, the title is empty and no extension is stored; for "a." the stored extension ends up
    // empty after the dot is erased.
    const std::size_t nDot = strName.rfind('.');
    m_strTitle = strName.substr(0, nDot);
    if (nDot != std::string::npos && !m_strTitle.empty()) {
        m_strExtension = strName.substr(nDot);
        std::erase(m_strExtension, '.');
    }
}

std::string CFilePathInfo::GetExtension() const
{
    return m_strExtension.empty() ? std::string() : "." + m_strExtension;
}

std::string CFilePathInfo::GetLongPath() const
{
    const std::string strFull = GetFullPath();
    return PathExists(strFull) ? MakeAbsolutePath(strFull) : std::string();
}

std::uint64_t CFilePathInfo::GetSize() const
{
    const std::optional<struct statx> facts = ReadFacts(GetFullPath());
    if (!facts || (facts->stx_mask & STATX_SIZE) == 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(facts->stx_size);
}

std::optional<std::tm> CFilePathInfo::GetTime(ETimeKind kind) const
{
    const std::optional<struct statx> facts = ReadFacts(GetFullPath());
    const struct statx_timestamp* pTime = facts ? PickTime(*facts, kind) : nullptr;
    // A timestamp of exactly zero is treated as missing rather than shown as the epoch.
    if (pTime == nullptr || (pTime->tv_sec == 0 && pTime->tv_nsec == 0)) {
        return std::nullopt;
    }
    const std::time_t nSeconds = static_cast<std::time_t>(pTime->tv_sec);
    std::tm local{};
    if (localtime_r(&nSeconds, &local) == nullptr) {
        return std::nullopt;
    }
    return local;
}

} // namespace quillon
