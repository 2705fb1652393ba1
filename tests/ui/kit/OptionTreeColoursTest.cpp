// The option tree's colours under a light and a dark palette: the headings and the description
// pane keep the light blue under a light palette and take the window colour under a dark one, and
// every text the tree draws stands out from its ground.
#include "ui/kit/OptionTreeFixture.h"

#include "ui/kit/Theme.h"

#include <QFrame>
#include <QHash>

namespace quillon::test {
namespace {

using OptionTreeColoursTest = OptionTreeTest;

// A dark desktop theme: dark grounds, light texts, in every colour group.
QPalette DarkPalette()
{
    QPalette palette;
    const QColor clrWindow(0x35, 0x35, 0x35);
    const QColor clrText(0xee, 0xee, 0xee);
    for (const QPalette::ColorRole eRole : {QPalette::Window, QPalette::Button}) {
        palette.setColor(eRole, clrWindow);
    }
    palette.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    for (const QPalette::ColorRole eRole : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(eRole, clrText);
    }
    palette.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

struct SInk {
    QColor clrGround; // the colour most pixels have
    double dContrast; // of the colour that stands out most from the ground; 1 for none
};

// What is drawn in rc of img: anti-aliased edges lie between the text's colour and the ground's,
// so the colour farthest from the ground is the text's.
SInk InkIn(const QImage& img, const QRect& rc)
{
    QHash<QRgb, int> mapCounts;
    for (int nY = rc.top(); nY <= rc.bottom(); ++nY) {
        for (int nX = rc.left(); nX <= rc.right(); ++nX) {
            ++mapCounts[img.pixel(nX, nY)];
        }
    }
    QRgb rgbGround = 0;
    int nMost = 0;
    for (auto it = mapCounts.cbegin(); it != mapCounts.cend(); ++it) {
        if (it.value() > nMost) {
            rgbGround = it.key();
            nMost = it.value();
        }
    }
    double dContrast = 1;
    for (auto it = mapCounts.cbegin(); it != mapCounts.cend(); ++it) {
        dContrast = std::max(dContrast, ContrastRatio(QColor(it.key()), QColor(rgbGround)));
    }
    return {QColor(rgbGround), dContrast};
}

TEST_F(OptionTreeColoursTest, HeadingsAndDescriptionAreBlueUnderALightPaletteOnlyAndFollowAChange)
{
    auto* pPane = m_tree.findChild<QFrame*>("descriptionPane");
    ASSERT_NE(pPane, nullptr);
    const QPalette paletteLight = m_wnd.palette();
    ASSERT_FALSE(IsDarkPalette(paletteLight));
    const struct {
        const char* szName;
        QPalette palette;
        QColor clrGround;
    } arrCases[] = {{"light", paletteLight, BrandColor()},
                    {"dark", DarkPalette(), DarkPalette().color(QPalette::Window)},
                    {"light again", paletteLight, BrandColor()}};
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.szName);
        m_wnd.setPalette(c.palette);
        const QImage img = Grab();
        for (const int nCategory : {kGeneral, kMore}) {
            const QRect rcLabel = m_tree.GetLabelRect(Item(nCategory));
            EXPECT_EQ(InkIn(img, rcLabel).clrGround, c.clrGround) << nCategory;
        }
        EXPECT_EQ(InkIn(pPane->grab().toImage(), pPane->contentsRect()).clrGround, c.clrGround);
    }
}

TEST_F(OptionTreeColoursTest, EveryTextStandsOutFromItsGroundUnderADarkPalette)
{
    m_wnd.setPalette(DarkPalette());
    ItemAs<COptionMaskedText>(kSecret).SetText("pw");
    ClickLabel(kMode); // its label on the highlight; the pane shows its name and description
    const QImage img = Grab();
    const QFontMetrics fm(m_tree.font());
    for (int nItem = kGeneral; nItem <= kCount; ++nItem) {
        const COptionItem& item = Item(nItem);
        EXPECT_GE(InkIn(img, m_tree.GetLabelRect(item)).dContrast, 4.5) << item.GetLabel().toStdString();
        if (!item.IsCategory()) {
            // Only the text's part of the value cell: a folder's buttons are the style's.
            QRect rcValue = m_tree.GetValueRect(item);
            rcValue.setWidth(std::min(rcValue.width(), fm.horizontalAdvance(item.GetValueText()) + 10));
            EXPECT_GE(InkIn(img, rcValue).dContrast, 4.5) << item.GetValueText().toStdString();
        }
    }
    auto* pPane = m_tree.findChild<QFrame*>("descriptionPane");
    ASSERT_NE(pPane, nullptr);
    EXPECT_GE(InkIn(pPane->grab().toImage(), pPane->contentsRect()).dContrast, 4.5);
}

} // namespace
} // namespace quillon::test
