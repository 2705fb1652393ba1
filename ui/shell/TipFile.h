// CTipFile: tips.txt beside the program and the place reached in it, kept in the "Tips"
// section of Settings.ini, so each appearance of the tip of the day shows the next tip.
// Plain C++ over the profile functions; the dialog is a thin view of it. GUI thread only.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace quillon {

class CTipFile {
public:
    // Reads the "Tips" section, opens strAppDir + "tips.txt", goes back to the first tip when
    // the file is not the one seen last, and reads the first tip to show. fnTrouble is called
    // whenever the file cannot be positioned.
    CTipFile(const std::string& strAppDir, std::string strIniPath, std::function<void()> fnTrouble);
    // Stores the place reached, so the next appearance goes on from there.
    ~CTipFile();
    CTipFile(const CTipFile&) = delete;
    CTipFile& operator=(const CTipFile&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }
    // "TipOfDay" as it was when the object was made.
    bool ShowAtStartup() const { return m_bShowAtStartup; }
    // Empty when the file is missing or its stored place could not be reached.
    const std::string& FirstTip() const { return m_strFirstTip; }

    // The next tip line without its line end; after the last tip, the first one again.
    // Empty when the file is not open or a whole pass over it finds no tip.
    std::string ReadNextTip();
    // Only the Close button keeps the choice; Escape leaves "TipOfDay" alone.
    void SaveShowAtStartup(bool bShow);

private:
    struct SFileCloser {
        void operator()(std::FILE* pFile) const { std::fclose(pFile); }
    };

    // Stores the file's time stamp; true when it differs from the one stored, so the file is new.
    bool RecordTimeStamp();
    // Calls the trouble handler when the position cannot be reached.
    bool Seek(long nPosition);

    std::string m_strIniPath;
    std::function<void()> m_fnTrouble;
    bool m_bShowAtStartup = true;
    std::unique_ptr<std::FILE, SFileCloser> m_pFile;
    std::string m_strFirstTip;
};

} // namespace quillon
