// Dialog units to pixels, as Windows converts dialog templates.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QSize>

namespace quillon {

// The dialog base units of a font: width = average advance of "A".."Z" and "a".."z",
// rounded ((advance of the 52 letters + 26) / 52); height = the font's height.
QSize DialogBaseUnits(const QFontMetrics& fm);

// Converts a rectangle in dialog units to pixels: x * baseX / 4 and y * baseY / 8,
// rounded half away from zero. The left and the exclusive right edge
// (x + width) are converted separately, and so are top and bottom, as Windows
// converts a rectangle. Any thread that may use the font.
QRect DialogRectToPixels(const QRect& rcDialog, const QFontMetrics& fm);
QRect DialogRectToPixels(const QRect& rcDialog, const QFont& font);

} // namespace quillon
