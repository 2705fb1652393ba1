// Opening files, folders and web or mail links with the desktop's programs, behind an
// interface so tests can record the calls instead of launching anything.
#pragma once

#include <QString>

namespace quillon {

class IMessageBoxService;

class IShellService {
public:
    virtual ~IShellService() = default;

    // Each returns false when the desktop reports that it could not open the target.

    // Opens a file with the program associated with its type. GUI thread.
    virtual bool Open(const QString& strPath) = 0;

    // Shows a folder in the file manager. GUI thread.
    virtual bool ShowFolder(const QString& strFolder) = 0;

    // Opens an "http:", "https:" or "mailto:" link; other schemes are refused (false).
    // GUI thread.
    virtual bool OpenUrl(const QString& strUrl) = 0;
};

// Tells the user that strAddress, a path or a link, could not be opened: "Could not open:"
// and the address on the next line, in a message box with an OK button.
void ReportNotOpened(IMessageBoxService& messages, const QString& strAddress);

} // namespace quillon
