// The colours of our own painting: readable mixes, and windows that keep the theme colour, the light
// blue under a light palette and the palette's own window colour under a dark one, also after the
// palette changes while they are open.
#include "ui/kit/Theme.h"

#include "ui/support/DarkPalette.h"

#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::CAppPaletteScope;
using test::DarkPalette;

TEST(Theme, ReadableColorKeepsAReadableColourAndMixesAnUnreadableOne)
{
    const struct {
        const char* szCase;
        QColor clrWanted;
        QColor clrBackground;
        QColor clrFallback;
        bool bKept;
    } arrCases[] = {
        {"blue on white", QColor(0, 0, 192), Qt::white, Qt::black, true},
        {"blue on dark grey", QColor(0, 0, 192), QColor(36, 36, 36), QColor(238, 238, 238), false},
        {"black on dark grey", Qt::black, QColor(53, 53, 53), Qt::white, false},
        {"magenta on the light blue", QColor(255, 0, 255), BrandColor(), Qt::black, false},
    };
    for (const auto& tc : arrCases) {
        SCOPED_TRACE(tc.szCase);
        const QColor clrGot = ReadableColor(tc.clrWanted, tc.clrBackground, tc.clrFallback);
        EXPECT_GE(ContrastRatio(clrGot, tc.clrBackground), kReadableContrast);
        EXPECT_EQ(clrGot == tc.clrWanted, tc.bKept);
        // A mix stays nearer the wanted colour than the fallback is, where the fallback is far from it.
        if (!tc.bKept) {
            EXPECT_LT(ContrastRatio(clrGot, tc.clrBackground),
                      ContrastRatio(tc.clrFallback, tc.clrBackground));
        }
    }
    // Nothing reaches the contrast on a mid grey with a mid-grey fallback: the fallback is given.
    EXPECT_EQ(ReadableColor(QColor(120, 120, 120), QColor(128, 128, 128), QColor(130, 130, 130)),
              QColor(130, 130, 130));
}

// A window with a menu bar, as the main window has, grabbed: the colour of its menu bar's ground.
QColor MenuBarGround(QWidget& window, QMenuBar& menuBar)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage img = window.grab().toImage();
    return img.pixelColor(menuBar.geometry().right() - 1, menuBar.geometry().center().y());
}

TEST(Theme, WindowFollowsThePaletteAndItsMenuBarTakesItsGround)
{
    const struct {
        const char* szCase;
        bool bDarkAtStart;
        bool bDarkLater;
    } arrCases[] = {{"light", false, false},
                    {"dark", true, true},
                    {"light, then dark", false, true},
                    {"dark, then light", true, false}};
    for (const auto& tc : arrCases) {
        SCOPED_TRACE(tc.szCase);
        const QPalette palLight = QApplication::palette();
        const CAppPaletteScope scope(tc.bDarkAtStart ? DarkPalette() : palLight);
        QWidget window;
        auto* pLayout = new QVBoxLayout(&window);
        auto* pMenuBar = new QMenuBar(&window);
        pMenuBar->addMenu(QStringLiteral("&File"));
        pLayout->setMenuBar(pMenuBar);
        pLayout->addWidget(new QWidget(&window));
        window.resize(300, 200);
        window.setAutoFillBackground(true);
        FollowThemeColor(window);
        if (tc.bDarkLater != tc.bDarkAtStart) {
            QApplication::setPalette(tc.bDarkLater ? DarkPalette() : palLight);
            QApplication::processEvents();
        }
        const QColor clrWanted = tc.bDarkLater ? DarkPalette().color(QPalette::Window) : BrandColor();
        EXPECT_EQ(window.palette().color(QPalette::Window), clrWanted);
        EXPECT_EQ(MenuBarGround(window, *pMenuBar), clrWanted);
        EXPECT_GE(ContrastRatio(pMenuBar->palette().color(QPalette::WindowText), clrWanted),
                  kReadableContrast);
    }
}

} // namespace
} // namespace quillon
