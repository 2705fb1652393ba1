/*
 * Checks the dialog-unit conversions against a floating-point reference over 51 fonts. The base
 * width is the average advance of the 52 letters rounded to the nearest pixel, and the base height
 * is the font height. A dialog x converts as x·width/4 and a dialog y as y·height/8, each edge
 * rounded on its own, with halves rounded away from zero.
 */
#include "ui/kit/DialogUnits.h"

#include <QFontInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quillon {
namespace {

QFont PixelFont(const QString& strFamily, int nPixels)
{
    QFont font(strFamily);
    font.setPixelSize(nPixels);
    return font;
}

std::vector<QFont> TestFonts()
{
    std::vector<QFont> arrFonts;
    // 25 pixel sizes in each of two families, giving 50 fonts before the default font is added.
    for (int nPixels = 8; nPixels <= 32; ++nPixels) {
        arrFonts.push_back(PixelFont("DejaVu Sans", nPixels));
        arrFonts.push_back(PixelFont("DejaVu Sans Mono", nPixels));
    }
    arrFonts.push_back(QFont()); // the desktop's default UI font
    return arrFonts;
}

// Reference conversion in floating point; std::lround rounds halves away from zero.
int Scale(int nValue, int nBase, double dDivisor)
{
    // For example, with nBase 10 and dDivisor 4: 1 gives 2.5, which rounds to 3, and -1 gives
    // -2.5, which rounds to -3.
    return static_cast<int>(std::lround(nValue * nBase / dDivisor));
}

TEST(DialogUnits, BaseUnitsAreTheAverageLetterWidthAndTheFontHeight)
{
    const QString strLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (const QFont& font : TestFonts()) {
        const QFontMetrics fm(font);
        const QSize base = DialogBaseUnits(fm);
        // Adding 26 before dividing by 52 rounds the average to the nearest pixel. For example, a
        // total advance of 390 is 7.5 per letter, and (390 + 26) / 52 = 8.
        EXPECT_EQ(base.width(), (fm.horizontalAdvance(strLetters) + 26) / 52)
            << font.toString().toStdString();
        EXPECT_EQ(base.height(), fm.height()) << font.toString().toStdString();
    }
}

TEST(DialogUnits, FixedPitchFontHasItsLetterWidthAsBaseUnit)
{
    const QFont font = PixelFont("DejaVu Sans Mono", 13);
    // Without this font the check fails instead of silently testing a proportional fallback.
    ASSERT_TRUE(QFontInfo(font).fixedPitch()) << "needs the DejaVu Sans Mono font";
    const QFontMetrics fm(font);
    // In a fixed-pitch font every letter has the same advance, so the average equals the advance
    // of "M" and of "i".
    EXPECT_EQ(DialogBaseUnits(fm).width(), fm.horizontalAdvance(QChar('M')));
    EXPECT_EQ(DialogBaseUnits(fm).width(), fm.horizontalAdvance(QChar('i')));
}

TEST(DialogUnits, HandCasesScaleByWholeBaseUnits)
{
    const QFontMetrics fm(PixelFont("DejaVu Sans", 13));
    const int nX = DialogBaseUnits(fm).width();
    const int nY = DialogBaseUnits(fm).height();
    ASSERT_GT(nX, 0);
    ASSERT_GT(nY, 0);

    struct SRow {
        QRect rcDialog;
        QRect rcPixels;
    };
    // Horizontal values are multiples of 4 and vertical values multiples of 8, so each maps to
    // whole base units. For example, {4, 8, 8, 16} becomes nX, nY, 2nX, 2nY, and the negative row
    // mirrors the positive one.
    const SRow arrRows[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{0, 0, 4, 8}, {0, 0, nX, nY}},
        {{4, 8, 8, 16}, {nX, nY, 2 * nX, 2 * nY}},
        {{-4, -8, 4, 8}, {-nX, -nY, nX, nY}},
        {{40, 80, 400, 800}, {10 * nX, 10 * nY, 100 * nX, 100 * nY}},
    };
    for (const SRow& row : arrRows) {
        EXPECT_EQ(DialogRectToPixels(row.rcDialog, fm), row.rcPixels);
    }
}

TEST(DialogUnits, HalfPixelsRoundAwayFromZero)
{
    // Look for a font whose base width leaves exactly half a pixel for one dialog unit.
    for (const QFont& font : TestFonts()) {
        const QFontMetrics fm(font);
        const QSize base = DialogBaseUnits(fm);
        // A base width of 4n+2 makes one dialog unit n+0.5 pixels. For example, width 10 turns x =
        // 1 into 2.5, which rounds to 3, and x = -1 into -3.
        if (base.width() % 4 == 2) {
            const QRect rc = DialogRectToPixels(QRect(1, 0, 1, 0), fm);
            EXPECT_EQ(rc.x(), base.width() / 4 + 1);
            EXPECT_EQ(DialogRectToPixels(QRect(-1, 0, 1, 0), fm).x(), -(base.width() / 4 + 1));
            return;
        }
    }
    // Reached only if none of the 51 fonts has such a width, so the rounding case would otherwise
    // go untested.
    FAIL() << "no test font has a base width of 4n+2 pixels";
}

TEST(DialogUnits, TableMatchesTheReferenceForEveryFont)
{
    // Edges are converted on their own, as a RECT's are: the pixel width is the
    // difference of the converted edges, not the converted width.
    const QRect arrDialogRects[] = {
        {7, 7, 50, 14},   {1, 1, 1, 1},     {3, 5, 7, 9},     {186, 141, 50, 14},
        {5, 60, 176, 75}, {-3, -5, 11, 13}, {0, 0, 252, 162},
    };
    for (const QFont& font : TestFonts()) {
        const QFontMetrics fm(font);
        const QSize base = DialogBaseUnits(fm);
        for (const QRect& rc : arrDialogRects) {
            const int nLeft = Scale(rc.x(), base.width(), 4.0);
            const int nTop = Scale(rc.y(), base.height(), 8.0);
            // For example, with base width 10, x = 1 and width 1: the left edge 2.5 rounds to 3
            // and the right edge is 5, so the width is 2. Converting the width alone would give 3.
            const QRect rcExpected(nLeft, nTop, Scale(rc.x() + rc.width(), base.width(), 4.0) - nLeft,
                                   Scale(rc.y() + rc.height(), base.height(), 8.0) - nTop);
            EXPECT_EQ(DialogRectToPixels(rc, fm), rcExpected) << font.toString().toStdString();
            // The QFont overload must give the same result as the QFontMetrics overload.
            EXPECT_EQ(DialogRectToPixels(rc, font), rcExpected) << font.toString().toStdString();
        }
    }
}

} // namespace
} // namespace quillon
