// SVG files drawn into images: the one place the program renders SVG. GUI thread only.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace quillon {

// How a picture fills the size it is asked for.
enum class ESvgFit {
    Stretch,         // exactly szBox
    KeepProportions, // its own size, scaled to fit szBox with its proportions kept when szBox is valid
};

// The SVG file or Qt resource at strPath drawn on a transparent ground into a
// Format_ARGB32_Premultiplied image of the fitted size times dRatio pixels, with dRatio as its
// device pixel ratio. Null when strPath is empty or the SVG cannot be read.
QImage RenderSvg(const QString& strPath, const QSize& szBox, ESvgFit nFit, qreal dRatio = 1.0);

} // namespace quillon
