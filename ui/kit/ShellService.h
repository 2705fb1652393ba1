// Opening files, folders and web or mail links with the desktop's programs, behind an
// interface so tests can record the calls instead of launching anything.
#pragma once

#include <QString>

namespace quillon {

class IShellService {
public:
    virtual ~IShellService() = default;

    // Opens a file with the program associated with its type. GUI thread.
    virtual void Open(const QString& strPath) = 0;

    // Shows a folder in the file manager. GUI thread.
    virtual void Explore(const QString& strFolder) = 0;

    // Opens an "http:", "https:" or "mailto:" link; other schemes are ignored. GUI thread.
    virtual void OpenUrl(const QString& strUrl) = 0;
};

} // namespace quillon
