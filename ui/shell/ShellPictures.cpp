#include "ui/shell/ShellPictures.h"

#include "res/ResourcePaths.h"
#include "res/resource.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <utility>

namespace quillon {

QPixmap LoadPicture(int nPictureId, const QSize& szBox)
{
    const QString strPath = ResourcePath(nPictureId);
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
