#include "ui/shell/TipFile.h"

#include "platform/IniFile.h"

#include <sys/stat.h>

#include <ctime>
#include <string_view>

namespace quillon {

namespace {

const char* const kSection = "Tips";
const char* const kShowKey = "TipOfDay";
const char* const kPositionKey = "FilePos";
const char* const kStampKey = "TimeStamp";

// A tip is read in pieces of at most 999 characters; the rest of a longer line is the next piece.
constexpr int kLineBufferSize = 1000;

// The status change time, as ctime writes it without its line end: a replaced file gets a new one.
std::string TimeStampOf(std::FILE* pFile)
{
    struct stat status {};
    char szTime[26] = {};
    if (fstat(fileno(pFile), &status) != 0 || ctime_r(&status.st_ctime, szTime) == nullptr) {
        return {};
    }
    std::string strStamp(szTime);
    while (!strStamp.empty() && std::string_view(" \t\r\n").find(strStamp.back()) != std::string_view::npos) {
        strStamp.pop_back();
    }
    return strStamp;
}

// A piece without its line end; CR LF counts as one, as text mode reads it on the desktop the
// file may have been written on.
std::string_view WithoutLineEnd(std::string_view piece)
{
    if (piece.ends_with("\r\n")) {
        piece.remove_suffix(2);
    } else if (piece.ends_with('\n')) {
        piece.remove_suffix(1);
    }
    return piece;
}

// Empty lines and lines that begin with a blank or ";" are comments.
bool IsTip(std::string_view line)
{
    return !line.empty() && line.front() != ' ' && line.front() != '\t' && line.front() != ';';
}

} // namespace

CTipFile::CTipFile(const std::string& strAppDir, std::string strIniPath, std::function<void()> fnTrouble)
    : m_strIniPath(std::move(strIniPath)), m_fnTrouble(std::move(fnTrouble))
{
    const CIniFile settings(m_strIniPath);
    m_bShowAtStartup = settings.GetInt(kSection, kShowKey, 1) != 0;
    long nPosition = settings.GetInt(kSection, kPositionKey, 0);
    m_pFile.reset(std::fopen((strAppDir + "tips.txt").c_str(), "r"));
    if (!m_pFile) {
        return;
    }
    if (RecordTimeStamp()) {
        nPosition = 0;
    }
    if (Seek(nPosition)) {
        m_strFirstTip = ReadNextTip();
    }
}

CTipFile::~CTipFile()
{
    if (!m_pFile) {
        return;
    }
    const long nPosition = std::ftell(m_pFile.get());
    if (nPosition >= 0) {
        WriteIniValue(kSection, kPositionKey, std::to_string(nPosition), m_strIniPath);
    }
}

std::string CTipFile::ReadNextTip()
{
    if (!m_pFile) {
        return {};
    }
    char szPiece[kLineBufferSize];
    bool bRewound = false;
    for (;;) {
        if (std::fgets(szPiece, sizeof szPiece, m_pFile.get()) == nullptr) {
            // The end reached a second time: a whole pass found no tip.
            if (bRewound) {
                return {};
            }
            bRewound = true;
            Seek(0);
            continue;
        }
        const std::string_view line = WithoutLineEnd(szPiece);
        if (IsTip(line)) {
            return std::string(line);
        }
    }
}

void CTipFile::SaveShowAtStartup(bool bShow)
{
    WriteIniValue(kSection, kShowKey, bShow ? "1" : "0", m_strIniPath);
}

bool CTipFile::RecordTimeStamp()
{
    const std::string strStamp = TimeStampOf(m_pFile.get());
    if (strStamp == CIniFile(m_strIniPath).GetText(kSection, kStampKey, "")) {
        return false;
    }
    WriteIniValue(kSection, kStampKey, strStamp, m_strIniPath);
    return true;
}

bool CTipFile::Seek(long nPosition)
{
    if (std::fseek(m_pFile.get(), nPosition, SEEK_SET) == 0) {
        return true;
    }
    if (m_fnTrouble) {
        m_fnTrouble();
    }
    return false;
}

} // namespace quillon
