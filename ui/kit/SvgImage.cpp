/*
 * Draws an SVG through QSvgRenderer onto a transparent image whose size is chosen by the fit mode.
 */
#include "ui/kit/SvgImage.h"

#include <QPainter>
#include <QSvgRenderer>

namespace quillon {

QImage RenderSvg(const QString& strPath, const QSize& szBox, ESvgFit nFit, qreal dRatio)
{
    if (strPath.isEmpty()) {
        return {};
    }
    QSvgRenderer renderer(strPath);
    if (!renderer.isValid()) {
        return {};
    }
    QSize size = szBox;
    if (nFit == ESvgFit::KeepProportions) {
        size = renderer.defaultSize();
        // An invalid szBox leaves the SVG's own default size.
        if (szBox.isValid()) {
            size.scale(szBox, Qt::KeepAspectRatio);
        }
    }
    // A 16x16 size at ratio 2.0 gives 32x32 pixels; the ratio set next lets the painter below work
    // in 16x16 units.
    QImage img(size * dRatio, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dRatio);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return img;
}

} // namespace quillon
