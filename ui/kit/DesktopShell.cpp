#include "ui/kit/DesktopShell.h"

#include <QDesktopServices>
#include <QUrl>

namespace quillon {

void CDesktopShell::Open(const QString& strPath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(strPath));
}

void CDesktopShell::Explore(const QString& strFolder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(strFolder));
}

void CDesktopShell::OpenUrl(const QString& strUrl)
{
    const QUrl url(strUrl.trimmed());
    const QString strScheme = url.scheme().toLower();
    // Links come from settings a user can edit; never let one run a local file.
    if (strScheme == u"http" || strScheme == u"https" || strScheme == u"mailto") {
        QDesktopServices::openUrl(url);
    }
}

} // namespace quillon
