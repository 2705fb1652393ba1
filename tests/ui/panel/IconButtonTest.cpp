// CIconButton on the offscreen platform: the disabled-icon arithmetic pixel by pixel, the
// six icon resources, and what the button paints at rest, hovered, pressed and disabled,
// read back from a grab of its light-blue parent.
#include "ui/panel/IconButton.h"

#include "res/ResourcePaths.h"
#include "res/resource.h"

#include <QHelpEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace quillon {
namespace {

// Background of the host window; with a transparent button, the frame edges at rest and the pixels
// behind the icon must read back as exactly this colour.
const QColor kPanelBlue(207, 234, 254);
const QPoint kParkPoint(100, 50); // inside the host, away from the button

// One pixel of the disabled-icon table: the input, the pixel expected back, and the text printed
// beside a mismatch.
struct SPixelRow {
    QRgb rgbIn;
    QRgb rgbExpected;
    const char* pszWhy;
};

// The expected values are three quarters of each channel, truncated: 200 gives 150, 255 gives 191
// (191.25), 3 gives 2; the transparent row gives 207, 234, 254 to 155, 175, 190.
TEST(DisabledIconImage, DarkensEveryChannelByAQuarterAndKeepsBlackAndAlpha)
{
    const std::vector<SPixelRow> arrRows = {
        {qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 255), "opaque black stays black"},
        {qRgba(0, 0, 0, 90), qRgba(0, 0, 0, 90), "translucent black stays black"},
        {qRgba(200, 100, 40, 255), qRgba(150, 75, 30, 255), "exact quarters"},
        {qRgba(255, 255, 255, 255), qRgba(191, 191, 191, 255), "255 truncates to 191"},
        {qRgba(1, 2, 3, 255), qRgba(0, 1, 2, 255), "small values truncate toward 0"},
        {qRgba(0, 0, 1, 200), qRgba(0, 0, 0, 200), "nearly black is not black"},
        {qRgba(255, 0, 0, 77), qRgba(191, 0, 0, 77), "alpha kept on a coloured pixel"},
        {qRgba(207, 234, 254, 0), qRgba(155, 175, 190, 0), "fully transparent colour darkened"},
    };
    // One pixel per table row, so column i checks row i; Format_ARGB32 is not premultiplied, so
    // the zero-alpha pixel keeps its colour channels for the function to darken.
    QImage imgIn(static_cast<int>(arrRows.size()), 1, QImage::Format_ARGB32);
    for (int i = 0; i < imgIn.width(); ++i) {
        imgIn.setPixel(i, 0, arrRows[i].rgbIn);
    }

    const QImage imgOut = MakeDisabledIconImage(imgIn);

    // Size and format must survive, or the pixel comparison below would read converted values.
    ASSERT_EQ(imgOut.size(), imgIn.size());
    ASSERT_EQ(imgOut.format(), QImage::Format_ARGB32);
    for (int i = 0; i < imgOut.width(); ++i) {
        EXPECT_EQ(imgOut.pixel(i, 0), arrRows[i].rgbExpected) << arrRows[i].pszWhy;
    }
}

TEST(DisabledIconImage, NullImageGivesNullImage)
{
    // An empty input gives an empty output rather than a blank image of some size.
    EXPECT_TRUE(MakeDisabledIconImage(QImage()).isNull());
}

// Every icon has opaque content and a transparent margin of two pixels, so the frame stays
// visible even with the icon shifted by the press.
TEST(IconResources, EachButtonIconRendersWithAClearMargin)
{
    // The six icon resources of the panel's buttons, each rendered at 32 by 32.
    for (const int nId : {IDI_OPEN_FILE, IDI_IMPORT_DIRECTORY, IDI_REMOVE_SELECTED, IDI_CLEAR_ALL_SELECTED,
                          IDI_START_CONVERT, IDI_STOP_CONVERT}) {
        const QImage img = RenderSvgIcon(ResourcePath(nId));
        ASSERT_FALSE(img.isNull()) << nId;
        ASSERT_EQ(img.size(), QSize(32, 32)) << nId;
        int nOpaque = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // The margin is the outer two pixels on each side: columns and rows 0, 1, 30 and
                // 31.
                const bool bMargin = x < 2 || y < 2 || x > 29 || y > 29;
                if (bMargin) {
                    EXPECT_EQ(qAlpha(img.pixel(x, y)), 0) << nId << " at " << x << "," << y;
                }
                // Only fully opaque pixels count; more than 150 of the 1024 shows the icon has
                // real content.
                nOpaque += qAlpha(img.pixel(x, y)) == 255 ? 1 : 0;
            }
        }
        EXPECT_GT(nOpaque, 150) << nId;
    }
}

TEST(IconResources, UnknownNumberLeavesTheButtonWithoutIcon)
{
    CIconButton btn;
    // Number 159 has no resource path, so SetButtonIcon reports failure and both icons stay null.
    EXPECT_TRUE(ResourcePath(159).isEmpty());
    EXPECT_FALSE(btn.SetButtonIcon(159, true));
    EXPECT_TRUE(btn.NormalIcon().isNull());
    EXPECT_TRUE(btn.DisabledIcon().isNull());
}

class IconButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The button sits at 20,10 and is 32 by 32, so a grab of its geometry is exactly 32 by 32
        // and the helpers can index 0 to 31.
        m_wndHost.resize(120, 60);
        QPalette pal = m_wndHost.palette();
        pal.setColor(QPalette::Window, kPanelBlue);
        m_wndHost.setPalette(pal);
        m_wndHost.setAutoFillBackground(true);
        m_pButton = new CIconButton(&m_wndHost);
        m_pButton->setGeometry(20, 10, 32, 32);
        // The second argument true also builds a disabled icon; with false, DisabledIcon stays
        // null, as a later test shows.
        ASSERT_TRUE(m_pButton->SetButtonIcon(IDI_START_CONVERT, true));
        // A transparent button lets the host's blue show through; the opaque case is checked
        // against the Button palette colour further down.
        m_pButton->SetTransparent();
        m_wndHost.show();
        // A grab of a window that is not yet exposed would not hold the painted pixels.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_wndHost));
        // The pointer may still rest where an earlier test left it, over the button.
        QTest::mouseMove(&m_wndHost, kParkPoint);
        // Hovering changes only as events are handled, so qWaitFor spins the event loop until it
        // clears.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_pButton->IsHovering(); }));
    }

    // Leaves the pointer away from where the next test's button will be.
    void TearDown() override { QTest::mouseMove(&m_wndHost, kParkPoint); }

    QImage GrabButton()
    {
        // Grabbing the host over the button's area takes in the parent's background; RGB32 drops
        // alpha so pixels compare with Expected.
        return m_wndHost.grab(m_pButton->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // What the button should show inside its frame: the icon over the panel's blue.
    static QImage Expected(const QImage& imgIcon, QPoint ptOffset)
    {
        // Drawing with the painter's default blending puts the icon's translucent edges over the
        // blue, as the button would paint them.
        QImage img(32, 32, QImage::Format_RGB32);
        img.fill(kPanelBlue);
        QPainter painter(&img);
        painter.drawImage(ptOffset, imgIcon);
        return img;
    }

    static int CountInnerDifferences(const QImage& imgA, const QImage& imgB)
    {
        int nDiff = 0;
        // Only the inner 30 by 30 is compared, skipping the one-pixel ring where the frame is
        // drawn, so frame colours never count as icon differences.
        for (int y = 1; y < 31; ++y) {
            for (int x = 1; x < 31; ++x) {
                nDiff += imgA.pixel(x, y) != imgB.pixel(x, y) ? 1 : 0;
            }
        }
        return nDiff;
    }

    // The colours of the top/left and bottom/right edges, when each edge is one colour.
    static std::pair<QRgb, QRgb> FrameColours(const QImage& img)
    {
        const QRgb rgbTopLeft = img.pixel(0, 0);
        const QRgb rgbBottomRight = img.pixel(31, 31);
        // Top and left run from the top-left corner and bottom and right run to the bottom-right
        // corner; the top-right and bottom-left corner pixels are left unchecked.
        for (int i = 0; i < 31; ++i) {
            EXPECT_EQ(img.pixel(i, 0), rgbTopLeft) << "top " << i;
            EXPECT_EQ(img.pixel(0, i), rgbTopLeft) << "left " << i;
            EXPECT_EQ(img.pixel(i + 1, 31), rgbBottomRight) << "bottom " << i;
            EXPECT_EQ(img.pixel(31, i + 1), rgbBottomRight) << "right " << i;
        }
        return {rgbTopLeft, rgbBottomRight};
    }

    QRgb Light() const { return m_pButton->palette().color(QPalette::Light).rgb(); }
    // Reads the Dark palette role; the raised and sunken frames are checked against it.
    QRgb Shadow() const { return m_pButton->palette().color(QPalette::Dark).rgb(); }
    QPoint Centre() const { return m_pButton->rect().center(); }

    QWidget m_wndHost;
    CIconButton* m_pButton = nullptr;
};

TEST_F(IconButtonTest, AtRestShowsTheIconOnThePanelBlueWithoutFrame)
{
    const QImage img = GrabButton();
    const auto [rgbTopLeft, rgbBottomRight] = FrameColours(img);
    EXPECT_EQ(rgbTopLeft, kPanelBlue.rgb());
    EXPECT_EQ(rgbBottomRight, kPanelBlue.rgb());
    // At rest the interior is the icon unshifted over the blue.
    EXPECT_EQ(CountInnerDifferences(img, Expected(m_pButton->NormalIcon(), {0, 0})), 0);
}

TEST_F(IconButtonTest, HoveringDrawsARaisedFrameAndLeavingRemovesIt)
{
    // If the two roles matched, the raised and sunken checks could not tell the edges apart.
    ASSERT_NE(Light(), Shadow());
    QTest::mouseMove(m_pButton, Centre());
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_pButton->IsHovering(); }));
    const auto [rgbTopLeft, rgbBottomRight] = FrameColours(GrabButton());
    EXPECT_EQ(rgbTopLeft, Light());
    EXPECT_EQ(rgbBottomRight, Shadow());

    QTest::mouseMove(&m_wndHost, kParkPoint);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_pButton->IsHovering(); }));
    EXPECT_EQ(FrameColours(GrabButton()).first, kPanelBlue.rgb());
}

TEST_F(IconButtonTest, LeaveWithoutFurtherMovementEndsHovering)
{
    QTest::mouseMove(m_pButton, Centre());
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_pButton->IsHovering(); }));
    // What the window delivers when the pointer leaves it without reporting movement.
    QEvent evLeave(QEvent::Leave);
    // sendEvent delivers the leave at once, so no waiting is needed before the check.
    QCoreApplication::sendEvent(m_pButton, &evLeave);
    EXPECT_FALSE(m_pButton->IsHovering());
    EXPECT_EQ(FrameColours(GrabButton()).second, kPanelBlue.rgb());
}

TEST_F(IconButtonTest, DraggingOntoTheButtonDoesNotLightIt)
{
    // Through the window, as the platform reports it, so the application sees the held button.
    QWindow* pWindow = m_wndHost.windowHandle();
    const QPoint ptButton = m_pButton->geometry().center();
    // The press starts on the host away from the button; the two moves carry the held pointer onto
    // it.
    QTest::mousePress(pWindow, Qt::LeftButton, {}, kParkPoint);
    QTest::mouseMove(pWindow, ptButton);
    QTest::mouseMove(pWindow, ptButton + QPoint(1, 1));
    EXPECT_FALSE(m_pButton->IsHovering());
    EXPECT_EQ(FrameColours(GrabButton()).first, kPanelBlue.rgb());
    // The release leaves no button held for the next test.
    QTest::mouseRelease(pWindow, Qt::LeftButton, {}, ptButton);
}

TEST_F(IconButtonTest, PressedDrawsASunkenFrameAndShiftsTheIcon)
{
    QSignalSpy spyClicked(m_pButton, &QAbstractButton::clicked);
    QTest::mousePress(m_pButton, Qt::LeftButton, {}, Centre());
    // isDown holds only while the press lasts, which is when the sunken frame is drawn.
    ASSERT_TRUE(m_pButton->isDown());
    const QImage img = GrabButton();
    const auto [rgbTopLeft, rgbBottomRight] = FrameColours(img);
    EXPECT_EQ(rgbTopLeft, Shadow());
    EXPECT_EQ(rgbBottomRight, Light());
    // The pressed icon moves one pixel right and down; matching the shifted image and not the
    // unshifted one proves the shift.
    EXPECT_EQ(CountInnerDifferences(img, Expected(m_pButton->NormalIcon(), {1, 1})), 0);
    EXPECT_GT(CountInnerDifferences(img, Expected(m_pButton->NormalIcon(), {0, 0})), 0);

    QTest::mouseRelease(m_pButton, Qt::LeftButton, {}, Centre());
    // Releasing inside the button gives one click and puts the icon back at offset 0.
    EXPECT_EQ(spyClicked.count(), 1);
    EXPECT_EQ(CountInnerDifferences(GrabButton(), Expected(m_pButton->NormalIcon(), {0, 0})), 0);
}

TEST_F(IconButtonTest, DisabledShowsTheDarkenedIconAndEnabledTheNormalOneAgain)
{
    const QImage imgDarkened = MakeDisabledIconImage(m_pButton->NormalIcon());
    // Unless darkening changes more than 100 inner pixels, the disabled comparison could pass with
    // the normal icon.
    ASSERT_GT(CountInnerDifferences(Expected(imgDarkened, {0, 0}), Expected(m_pButton->NormalIcon(), {0, 0})),
              100);

    m_pButton->setEnabled(false);
    EXPECT_EQ(CountInnerDifferences(GrabButton(), Expected(imgDarkened, {0, 0})), 0);

    m_pButton->setEnabled(true);
    EXPECT_EQ(CountInnerDifferences(GrabButton(), Expected(m_pButton->NormalIcon(), {0, 0})), 0);
}

TEST_F(IconButtonTest, WithoutADisabledIconTheDisabledButtonShowsTheNormalIcon)
{
    ASSERT_TRUE(m_pButton->SetButtonIcon(IDI_STOP_CONVERT, false));
    // Without a disabled icon, disabling must fall back to the normal icon rather than paint
    // nothing.
    EXPECT_TRUE(m_pButton->DisabledIcon().isNull());
    m_pButton->setEnabled(false);
    EXPECT_EQ(CountInnerDifferences(GrabButton(), Expected(m_pButton->NormalIcon(), {0, 0})), 0);
}

TEST_F(IconButtonTest, DisablingEndsHovering)
{
    QTest::mouseMove(m_pButton, Centre());
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_pButton->IsHovering(); }));
    m_pButton->setEnabled(false);
    // Disabling ends hovering at once, without a further pointer move.
    EXPECT_FALSE(m_pButton->IsHovering());
}

TEST_F(IconButtonTest, NotTransparentFillsTheButtonFace)
{
    CIconButton btnOpaque(&m_wndHost);
    btnOpaque.setGeometry(70, 10, 32, 32);
    btnOpaque.SetButtonIcon(IDI_REMOVE_SELECTED, true);
    btnOpaque.show();
    const QImage img = m_wndHost.grab(btnOpaque.geometry()).toImage();
    // A button not made transparent paints its face in the Button palette colour, which must
    // differ from the panel blue.
    EXPECT_EQ(img.pixel(0, 0), btnOpaque.palette().color(QPalette::Button).rgb());
    EXPECT_NE(img.pixel(0, 0), kPanelBlue.rgb());
}

TEST_F(IconButtonTest, DoubleClickGivesTwoClicks)
{
    QSignalSpy spyClicked(m_pButton, &QAbstractButton::clicked);
    // The order in which a double click arrives: press, release, double click, release.
    QTest::mouseClick(m_pButton, Qt::LeftButton, {}, Centre());
    QTest::mouseDClick(m_pButton, Qt::LeftButton, {}, Centre());
    QTest::mouseRelease(m_pButton, Qt::LeftButton, {}, Centre());
    // The press and release of the first click and the double-click sequence together give two
    // clicked signals.
    EXPECT_EQ(spyClicked.count(), 2);
}

TEST_F(IconButtonTest, TooltipShowsItsTextOnlyWhileActive)
{
    const QString strTip = QStringLiteral("Start Convert (F5)");
    // With true the text goes to the widget's tooltip; with false the tooltip is emptied while
    // TooltipText still keeps the string.
    m_pButton->SetTooltipText(strTip, true);
    EXPECT_EQ(m_pButton->toolTip(), strTip);
    // The help event is sent directly as the platform would send it; the shown tooltip text is
    // then awaited.
    QHelpEvent evHelp(QEvent::ToolTip, Centre(), m_pButton->mapToGlobal(Centre()));
    QCoreApplication::sendEvent(m_pButton, &evHelp);
    EXPECT_TRUE(QTest::qWaitFor([&strTip] { return QToolTip::text() == strTip; }));
    // Hiding the tip keeps it from lingering into the next test.
    QToolTip::hideText();

    m_pButton->SetTooltipText(strTip, false);
    EXPECT_TRUE(m_pButton->toolTip().isEmpty());
    EXPECT_EQ(m_pButton->TooltipText(), strTip);
}

} // namespace
} // namespace quillon
