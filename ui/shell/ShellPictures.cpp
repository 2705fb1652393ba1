#include "ui/shell/ShellPictures.h"

#include "res/resource.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <utility>

// The resource file sits in a static library, so nothing would pull its registration into a
// program that does not name it.
static void EnsurePictureResources()
{
    static const bool bDone = [] {
        Q_INIT_RESOURCE(quillon);
        return true;
    }();
    (void)bDone;
}

namespace quillon {

QString PictureResourcePath(int nPictureId)
{
    static const std::array<std::pair<int, const char*>, 4> arrPaths{{
        {IDB_LIGHT_BULB, ":/images/light-bulb.svg"},
        {IDR_MAINFRAME, ":/images/quillon.svg"},
        {IDB_SPLASH, ":/images/splash.svg"},
        {IDB_PRODUCT, ":/images/product.svg"},
    }};
    for (const auto& [nId, pszPath] : arrPaths) {
        if (nId == nPictureId) {
            return QString::fromLatin1(pszPath);
        }
    }
    return {};
}

QPixmap LoadPicture(int nPictureId, const QSize& szBox)
{
    EnsurePictureResources();
    const QString strPath = PictureResourcePath(nPictureId);
    if (strPath.isEmpty()) {
        return {};
    }
    QSvgRenderer renderer(strPath);
    if (!renderer.isValid()) {
        return {};
    }
    QSize size = renderer.defaultSize();
    if (szBox.isValid()) {
        size.scale(szBox, Qt::KeepAspectRatio);
    }
    const qreal dRatio = qGuiApp->devicePixelRatio();
    QPixmap pix(size * dRatio);
    pix.setDevicePixelRatio(dRatio);
    pix.fill(Qt::transparent);
    QPainter painter(&pix);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pix;
}

QIcon ProgramIcon()
{
    return QIcon(LoadPicture(IDR_MAINFRAME));
}

} // namespace quillon
