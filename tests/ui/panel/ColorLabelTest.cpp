// CColorLabel on the offscreen platform: its own light-blue background and black text,
// whatever palette its parent has, and long texts clipped to its area.
#include "ui/panel/ColorLabel.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace quillon {
namespace {

const QColor kPanelBlue(207, 234, 254);
const QColor kHostColour(250, 240, 200);

class ColorLabelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A parent in other light colours shows that the label's colours are its own.
        QPalette pal = m_wndHost.palette();
        pal.setColor(QPalette::Window, kHostColour);
        pal.setColor(QPalette::WindowText, Qt::darkRed);
        m_wndHost.setPalette(pal);
        m_wndHost.setAutoFillBackground(true);
        m_wndHost.resize(300, 60);
        QFont font = m_wndHost.font();
        font.setPixelSize(18);
        font.setBold(true);
        m_wndHost.setFont(font);
        m_pLabel = new CColorLabel(&m_wndHost);
        m_pLabel->setAlignment(Qt::AlignCenter);
        m_pLabel->setGeometry(50, 20, 200, 24);
    }

    QImage Show(const QString& strText)
    {
        m_pLabel->setText(strText);
        m_wndHost.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_wndHost));
        return m_wndHost.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QWidget m_wndHost;
    CColorLabel* m_pLabel = nullptr;
};

TEST_F(ColorLabelTest, PaintsLightBlueBackgroundAndBlackText)
{
    const QImage img = Show(QStringLiteral("Waiting for Converting"));
    const QRect rcLabel = m_pLabel->geometry();
    EXPECT_EQ(img.pixelColor(rcLabel.topLeft()), kPanelBlue);
    EXPECT_EQ(img.pixelColor(rcLabel.bottomRight()), kPanelBlue);
    int nBlack = 0;
    for (int y = rcLabel.top(); y <= rcLabel.bottom(); ++y) {
        for (int x = rcLabel.left(); x <= rcLabel.right(); ++x) {
            const QColor clr = img.pixelColor(x, y);
            // Anti-aliased edges blend black into the blue, never lighter or redder.
            ASSERT_LE(clr.red(), kPanelBlue.red()) << x << "," << y;
            ASSERT_LE(clr.green(), kPanelBlue.green()) << x << "," << y;
            ASSERT_LE(clr.blue(), kPanelBlue.blue()) << x << "," << y;
            nBlack += clr == QColor(Qt::black) ? 1 : 0;
        }
    }
    EXPECT_GT(nBlack, 20);
}

TEST_F(ColorLabelTest, LongCentredTextStaysInsideTheLabel)
{
    const QImage img = Show(QString(60, QLatin1Char('W')));
    const QRect rcLabel = m_pLabel->geometry();
    bool bTextAtLeftEdge = false;
    for (int y = rcLabel.top(); y <= rcLabel.bottom(); ++y) {
        EXPECT_EQ(img.pixelColor(rcLabel.left() - 1, y), kHostColour) << y;
        EXPECT_EQ(img.pixelColor(rcLabel.right() + 1, y), kHostColour) << y;
        bTextAtLeftEdge = bTextAtLeftEdge || img.pixelColor(rcLabel.left(), y) != kPanelBlue;
    }
    // Centred text wider than the label runs off both sides.
    EXPECT_TRUE(bTextAtLeftEdge);
}

TEST(ColorLabel, ReportsItsFixedColours)
{
    const CColorLabel label(QStringLiteral("Current"));
    EXPECT_EQ(label.BackgroundColor(), kPanelBlue);
    EXPECT_EQ(label.TextColor(), QColor(0, 0, 0));
    EXPECT_EQ(label.text(), QStringLiteral("Current"));
}

} // namespace
} // namespace quillon
