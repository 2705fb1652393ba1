// The About box and the tip dialog under light and dark palettes: every text keeps a contrast of
// 4.5:1 on the ground it is painted on (read from the grabbed window), the light blue stays under a
// light palette only, and the tip's page takes the palette's colours.
#include "ui/shell/AboutDialog.h"
#include "ui/shell/TipOfDayDialog.h"

#include "ui/kit/Theme.h"
#include "ui/support/DarkPalette.h"
#include "ui/support/RecordingMessageBox.h"
#include "ui/support/RecordingShell.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace quillon {
namespace {

using test::CAppPaletteScope;
using test::DarkPalette;

struct SPaletteCase {
    const char* szCase;
    bool bDark;
    bool bChangesWhileOpen = false; // made under the light palette, then the dark one comes
};

const SPaletteCase kPalettes[] = {{"light", false}, {"dark", true}, {"light, then dark", true, true}};

// Each text label of the dialog against the grabbed pixel at its top left, which its glyphs leave free.
void ExpectReadableTexts(QDialog& dlg)
{
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QImage img = dlg.grab().toImage();
    for (const QLabel* pLabel : dlg.findChildren<QLabel*>()) {
        if (pLabel->text().isEmpty() || !pLabel->isVisible()) {
            continue;
        }
        const QColor clrGround = img.pixelColor(pLabel->mapTo(&dlg, QPoint(0, 0)));
        for (const auto eGroup : {QPalette::Active, QPalette::Inactive}) {
            const QColor clrText = pLabel->palette().color(eGroup, pLabel->foregroundRole());
            EXPECT_GE(ContrastRatio(clrText, clrGround), kReadableContrast)
                << pLabel->objectName().toStdString() << ": " << clrText.name().toStdString() << " on "
                << clrGround.name().toStdString();
        }
    }
}

TEST(DialogTheme, AboutBoxTextsAreReadableAndTheBlueStaysForLightPalettes)
{
    for (const SPaletteCase& tc : kPalettes) {
        SCOPED_TRACE(tc.szCase);
        std::optional<CAppPaletteScope> scope;
        if (tc.bDark && !tc.bChangesWhileOpen) {
            scope.emplace(DarkPalette());
        }
        test::CRecordingShell shell;
        test::CRecordingMessageBox messages;
        CAboutDialog dlg(SHelpLinks{}, shell, messages);
        if (tc.bChangesWhileOpen) {
            scope.emplace(DarkPalette());
        }
        ExpectReadableTexts(dlg);
        const QImage img = dlg.grab().toImage();
        const auto* pProduct = dlg.findChild<QLabel*>(QStringLiteral("productLine"));
        const QColor clrGround = tc.bDark ? DarkPalette().color(QPalette::Window) : BrandColor();
        EXPECT_EQ(img.pixelColor(pProduct->geometry().topLeft()), clrGround);
        // The picture is drawn for the light blue and keeps it.
        const auto* pPicture = dlg.findChild<QLabel*>(QStringLiteral("picture"));
        EXPECT_EQ(img.pixelColor(pPicture->geometry().topLeft()), BrandColor());
    }
}

TEST(DialogTheme, TipPageTakesThePalettesTextFieldColours)
{
    for (const SPaletteCase& tc : kPalettes) {
        SCOPED_TRACE(tc.szCase);
        std::optional<CAppPaletteScope> scope;
        if (tc.bDark && !tc.bChangesWhileOpen) {
            scope.emplace(DarkPalette());
        }
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        test::CRecordingMessageBox messages;
        CTipOfDayDialog dlg(dir.path().toStdString() + "/", dir.filePath("Settings.ini").toStdString(),
                            messages);
        if (tc.bChangesWhileOpen) {
            scope.emplace(DarkPalette());
        }
        ExpectReadableTexts(dlg);
        const auto* pPage = dlg.findChild<QWidget*>(QStringLiteral("page"));
        ASSERT_NE(pPage, nullptr);
        const QImage img = dlg.grab().toImage();
        EXPECT_EQ(img.pixelColor(pPage->mapTo(&dlg, QPoint(1, 1))),
                  QApplication::palette().color(QPalette::Base));
    }
}

} // namespace
} // namespace quillon
