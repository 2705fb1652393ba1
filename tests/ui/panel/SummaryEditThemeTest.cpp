// The summary's colours under light and dark palettes, also when the palette changes while it shows
// a text: every piece keeps a contrast of 4.5:1 on the pane's ground, and a light palette keeps the
// summary's own colours.
#include "ui/panel/SummaryEdit.h"

#include "ui/kit/Theme.h"
#include "ui/support/DarkPalette.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <optional>

namespace quillon {
namespace {

using test::CAppPaletteScope;
using test::DarkPalette;

// A path, a heading and a plain line, as the summary shows them.
const std::vector<SSummarySegment> kSegments = {
    {"/docs/a.pdf\n", true, true, 0x0000C0},
    {"Summary:\n", true, true, 0},
    {"File Size: 1 KB\n", false, false, 0},
};

// The foreground of every piece of the shown text.
std::vector<QColor> ShownColors(const CSummaryEdit& edit)
{
    std::vector<QColor> arrColors;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            arrColors.push_back(it.fragment().charFormat().foreground().color());
        }
    }
    return arrColors;
}

TEST(SummaryEditTheme, EveryPieceIsReadableOnTheGround)
{
    const struct {
        const char* szCase;
        bool bDarkAtStart;
        bool bDarkLater;
    } arrCases[] = {{"light", false, false}, {"dark", true, true}, {"light, then dark", false, true}};
    for (const auto& tc : arrCases) {
        SCOPED_TRACE(tc.szCase);
        std::optional<CAppPaletteScope> scope;
        if (tc.bDarkAtStart) {
            scope.emplace(DarkPalette());
        }
        CSummaryEdit edit;
        edit.ShowSegments(kSegments, true);
        if (tc.bDarkLater && !tc.bDarkAtStart) {
            scope.emplace(DarkPalette());
        }
        const QColor clrGround = edit.palette().color(QPalette::Base);
        const std::vector<QColor> arrColors = ShownColors(edit);
        ASSERT_EQ(arrColors.size(), 3u) << "one piece a line";
        for (const QColor& clr : arrColors) {
            EXPECT_GE(ContrastRatio(clr, clrGround), kReadableContrast)
                << clr.name().toStdString() << " on " << clrGround.name().toStdString();
        }
        if (!tc.bDarkLater) {
            EXPECT_EQ(arrColors[0], QColor(0, 0, 192));
            EXPECT_EQ(arrColors[1], edit.palette().color(QPalette::Text));
            EXPECT_EQ(arrColors[2], edit.palette().color(QPalette::Text));
        }
    }
}

} // namespace
} // namespace quillon
