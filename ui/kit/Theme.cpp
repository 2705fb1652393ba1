#include "ui/kit/Theme.h"

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

// WCAG 2's relative luminance of an sRGB colour.
double RelativeLuminance(const QColor& clr)
{
    const auto fnLinear = [](double dChannel) {
        return dChannel <= 0.04045 ? dChannel / 12.92 : std::pow((dChannel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * fnLinear(clr.redF()) + 0.7152 * fnLinear(clr.greenF()) + 0.0722 * fnLinear(clr.blueF());
}

} // namespace

QColor BrandColor()
{
    return QColor(207, 234, 254);
}

bool IsDarkPalette(const QPalette& palette)
{
    return RelativeLuminance(palette.color(QPalette::WindowText)) >
           RelativeLuminance(palette.color(QPalette::Window));
}

QColor ThemeColor(const QPalette& palette)
{
    return IsDarkPalette(palette) ? palette.color(QPalette::Window) : BrandColor();
}

QColor ThemeTextColor(const QPalette& palette)
{
    return IsDarkPalette(palette) ? palette.color(QPalette::WindowText) : QColor(Qt::black);
}

double ContrastRatio(const QColor& clrA, const QColor& clrB)
{
    const double dA = RelativeLuminance(clrA);
    const double dB = RelativeLuminance(clrB);
    return (std::max(dA, dB) + 0.05) / (std::min(dA, dB) + 0.05);
}

} // namespace quillon
