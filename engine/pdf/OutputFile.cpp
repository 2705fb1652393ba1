#include "engine/pdf/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace quillon {
namespace {

std::FILE* OpenExisting(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    std::FILE* pFile = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (pFile == nullptr && fd >= 0) {
        close(fd);
    }
    return pFile;
}

} // namespace

COutputFile::COutputFile(const std::string& path, EOpen eOpen)
    : m_pFile(eOpen == EOpen::Create ? std::fopen(path.c_str(), "wb") : OpenExisting(path))
{
}

COutputFile::~COutputFile()
{
    Close();
}

void COutputFile::Write(std::string_view bytes)
{
    if (m_pFile != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), m_pFile) != bytes.size()) {
        m_bFailed = true;
    }
}

bool COutputFile::Close()
{
    if (m_pFile == nullptr) {
        return false;
    }
    const bool bClosed = std::fclose(m_pFile) == 0;
    m_pFile = nullptr;
    return bClosed && !m_bFailed;
}

} // namespace quillon
