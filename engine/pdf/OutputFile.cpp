#include "engine/pdf/OutputFile.h"

namespace quillon {

COutputFile::COutputFile(const std::string& path) : m_pFile(std::fopen(path.c_str(), "wb")) {}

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
