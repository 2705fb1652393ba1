/*
 * Turns rectangles in dialog units into pixels using a font's base units: one horizontal unit is a
 * quarter of the rounded average letter advance and one vertical unit an eighth of the font
 * height.
 */
#include "ui/kit/DialogUnits.h"

#include <QString>

#include <cstdint>

namespace quillon {
namespace {

// A 64-bit product, quotient rounded half away from zero.
int MultiplyDivideRounded(int nValue, int nMultiplier, int nDivisor)
{
    // The product is taken in 64 bits so a large value times the multiplier cannot overflow int
    // before the division.
    const std::int64_t nProduct = std::int64_t{nValue} * nMultiplier;
    const std::int64_t nHalf = nDivisor / 2;
    // 15 / 4 gives (15 + 2) / 4 = 4 (3.75 rounded up), and -15 / 4 gives (-15 - 2) / 4 = -4, since
    // the division truncates toward zero.
    return static_cast<int>((nProduct >= 0 ? nProduct + nHalf : nProduct - nHalf) / nDivisor);
}

} // namespace

QSize DialogBaseUnits(const QFontMetrics& fm)
{
    static const QString strLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Adding 26 rounds the division by 52: advances totalling 390 give (390 + 26) / 52 = 8 for an
    // average of 7.5.
    return {(fm.horizontalAdvance(strLetters) + 26) / 52, fm.height()};
}

QRect DialogRectToPixels(const QRect& rcDialog, const QFontMetrics& fm)
{
    const QSize base = DialogBaseUnits(fm);
    const int nLeft = MultiplyDivideRounded(rcDialog.x(), base.width(), 4);
    const int nTop = MultiplyDivideRounded(rcDialog.y(), base.height(), 8);
    // The right edge is converted from x + width: with x 1, width 1 and base width 6, left is 2
    // and right 3, a width of 1, where converting the width alone would give 2.
    const int nRight = MultiplyDivideRounded(rcDialog.x() + rcDialog.width(), base.width(), 4);
    const int nBottom = MultiplyDivideRounded(rcDialog.y() + rcDialog.height(), base.height(), 8);
    return {nLeft, nTop, nRight - nLeft, nBottom - nTop};
}

QRect DialogRectToPixels(const QRect& rcDialog, const QFont& font)
{
    return DialogRectToPixels(rcDialog, QFontMetrics(font));
}

} // namespace quillon
