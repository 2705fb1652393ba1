/*
 * Picks the window and text colours from how light the palette is, and keeps them current.
 * IsDarkPalette compares the WCAG luminance of the palette's text with that of its window. From
 * that answer, ThemeColor and ThemeTextColor choose either the blue with black or the palette's
 * own pair. ApplyThemeColor writes them into a window's palette, and CThemeFollower calls it again
 * on each application palette change.
 */
#include "ui/kit/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

// WCAG 2's relative luminance of an sRGB colour.
double RelativeLuminance(const QColor& clr)
{
    const auto fnLinear = [](double dChannel) {
        // Undoes the sRGB curve for one channel from 0 to 1; below 0.04045 the curve is linear.
        return dChannel <= 0.04045 ? dChannel / 12.92 : std::pow((dChannel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * fnLinear(clr.redF()) + 0.7152 * fnLinear(clr.greenF()) + 0.0722 * fnLinear(clr.blueF());
}

// Steps of the mix from the wanted colour to the fallback.
constexpr int kMixSteps = 20;

QColor Mix(const QColor& clrFrom, const QColor& clrTo, double dShare)
{
    // dShare 0 gives clrFrom and 1 gives clrTo; the result is opaque, because alpha is not mixed.
    const auto fnChannel = [dShare](double dFrom, double dTo) { return dFrom + (dTo - dFrom) * dShare; };
    return QColor::fromRgbF(static_cast<float>(fnChannel(clrFrom.redF(), clrTo.redF())),
                            static_cast<float>(fnChannel(clrFrom.greenF(), clrTo.greenF())),
                            static_cast<float>(fnChannel(clrFrom.blueF(), clrTo.blueF())));
}

void ApplyThemeColor(QWidget& window)
{
    // Reads the application's palette for this widget, not the window's own, so the colours set by
    // an earlier call are not read back as the theme.
    const QPalette palApp = QApplication::palette(&window);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, ThemeColor(palApp));
    // Only the active and inactive groups get the text colour, so disabled text keeps the
    // palette's own dimmer one.
    for (const auto eGroup : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(eGroup, QPalette::WindowText, ThemeTextColor(palApp));
    }
    window.setPalette(pal);
}

// Lives as the window's child, so it ends with the window.
class CThemeFollower : public QObject {
public:
    explicit CThemeFollower(QWidget& window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // The application's palette is already the new one when its change is told.
        if (pWatched == &m_window && pEvent->type() == QEvent::ApplicationPaletteChange) {
            ApplyThemeColor(m_window);
        }
        // The event is always passed on, never eaten.
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    QWidget& m_window;
};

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
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21; two equal colours give 1.
    return (std::max(dA, dB) + 0.05) / (std::min(dA, dB) + 0.05);
}

QColor ReadableColor(const QColor& clrWanted, const QColor& clrBackground, const QColor& clrFallback)
{
    if (ContrastRatio(clrWanted, clrBackground) >= kReadableContrast) {
        return clrWanted;
    }
    // Steps 1 to 19 try shares from 0.05 to 0.95 toward clrFallback, smallest first, so the first
    // readable mix is the one closest to clrWanted.
    for (int nStep = 1; nStep < kMixSteps; ++nStep) {
        const QColor clrMixed = Mix(clrWanted, clrFallback, static_cast<double>(nStep) / kMixSteps);
        if (ContrastRatio(clrMixed, clrBackground) >= kReadableContrast) {
            return clrMixed;
        }
    }
    return clrFallback;
}

void FollowThemeColor(QWidget& window)
{
    ApplyThemeColor(window);
    // The follower is the window's child, so the window deletes it.
    window.installEventFilter(new CThemeFollower(window));
}

} // namespace quillon
