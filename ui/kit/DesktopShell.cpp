#include "ui/kit/DesktopShell.h"

#include <QDesktopServices>
#include <QUrl>

namespace quillon {

bool CDesktopShell::Open(const QString& strPath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(strPath));
}

bool CDesktopShell::ShowFolder(const QString& strFolder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(strFolder));
}

bool CDesktopShell::OpenUrl(const QString& strUrl)
{
    const QUrl url(strUrl.trimmed());
    const QString strScheme = url.scheme().toLower();
    // Links come from settings a user can edit; never let one run a local file.
    if (strScheme != u"http" && strScheme != u"https" && strScheme != u"mailto") {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace quillon
