// The shell service on the desktop: QDesktopServices::openUrl, whose result each call
// passes on.
#pragma once

#include "ui/kit/ShellService.h"

namespace quillon {

class CDesktopShell : public IShellService {
public:
    bool Open(const QString& strPath) override;
    bool ShowFolder(const QString& strFolder) override;
    bool OpenUrl(const QString& strUrl) override;
};

} // namespace quillon
