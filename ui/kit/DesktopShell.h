// The shell service on the desktop: QDesktopServices::openUrl. Results are ignored,
// as the program reports no shell failure.
#pragma once

#include "ui/kit/ShellService.h"

namespace quillon {

class CDesktopShell : public IShellService {
public:
    void Open(const QString& strPath) override;
    void Explore(const QString& strFolder) override;
    void OpenUrl(const QString& strUrl) override;
};

} // namespace quillon
