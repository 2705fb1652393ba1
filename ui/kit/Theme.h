// The program's light blue and the colours that go with it. The blue is the ground of the
// main window, its menu bar and splitter bar, the conversion panel, the colour labels, the
// option group rows and the About box under a light palette; under a dark one those areas
// take the palette's own window colour, so that the theme's text stays readable on them.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace quillon {

// The light blue itself, RGB(207, 234, 254).
QColor BrandColor();
// True when the palette's text is lighter than its window, as in dark desktop themes.
bool IsDarkPalette(const QPalette& palette);
// The ground of the program's own areas under this palette.
QColor ThemeColor(const QPalette& palette);
// The text on ThemeColor(palette): black on the blue, the palette's window text otherwise.
QColor ThemeTextColor(const QPalette& palette);
// The contrast ratio of two colours as WCAG 2 defines it, from 1 (none) to 21.
double ContrastRatio(const QColor& clrA, const QColor& clrB);

// The least contrast our own text keeps against its ground (WCAG 2's level AA for body text).
inline constexpr double kReadableContrast = 4.5;
// clrWanted when it keeps kReadableContrast against clrBackground; otherwise clrWanted mixed toward
// clrFallback just far enough to keep it, or clrFallback itself when no mix does.
QColor ReadableColor(const QColor& clrWanted, const QColor& clrBackground, const QColor& clrFallback);

// Gives a window ThemeColor as its ground and ThemeTextColor as its text, taken from the palette the
// application gives it, and again whenever the application's palette changes. Its disabled text
// stays the palette's. GUI thread only.
void FollowThemeColor(QWidget& window);

} // namespace quillon
