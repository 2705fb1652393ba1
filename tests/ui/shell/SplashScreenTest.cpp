// The splash screen: when it shows, and the one key or mouse press it swallows; and the
// pictures it and the other shell windows draw.
#include "ui/shell/SplashScreen.h"

#include "res/resource.h"
#include "ui/shell/ShellPictures.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace quillon {
namespace {

// Fixture: a shown, active window holding an edit, a button whose clicks are counted and an F5
// shortcut whose activations are counted, so each test can tell whether a press reached its
// target.
class SplashScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The layout, edit and button all have m_window as parent, so they are deleted with it at
        // the fixture's end.
        auto* pLayout = new QVBoxLayout(&m_window);
        m_pEdit = new QLineEdit(&m_window);
        m_pButton = new QPushButton(QStringLiteral("Button"), &m_window);
        pLayout->addWidget(m_pEdit);
        pLayout->addWidget(m_pButton);
        QObject::connect(m_pButton, &QPushButton::clicked, [this] { ++m_nClicks; });
        auto* pShortcut = new QShortcut(QKeySequence(Qt::Key_F5), &m_window);
        QObject::connect(pShortcut, &QShortcut::activated, [this] { ++m_nShortcuts; });
        m_window.show();
        // Activation is confirmed before focus moves to the edit, so the key clicks that follow
        // land in a window that has focus.
        ActivateWindow();
        m_pEdit->setFocus();
    }

    // A splash left up by a failed expectation is hidden and the switch turned off, so the next
    // test starts with none. Sending DeferredDelete then runs any pending deleteLater at once,
    // because no event loop runs between tests.
    void TearDown() override
    {
        if (CSplashScreen* pSplash = CSplashScreen::Current()) {
            pSplash->HideSplash();
        }
        CSplashScreen::EnableSplash(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Turns the switch on, asks for a splash over pOwner and returns the one now current, or null
    // if none came up.
    static CSplashScreen* ShowSplash(QWidget* pOwner)
    {
        CSplashScreen::EnableSplash(true);
        CSplashScreen::ShowSplash(pOwner);
        return CSplashScreen::Current();
    }

    // The test platform hands activation to every window it shows, the splash too; a desktop
    // leaves it with the program's window, where accelerators work.
    void ActivateWindow()
    {
        // Pending show events are handled first. The test then waits until the focus window is
        // m_window's and fails if it never becomes so.
        QCoreApplication::processEvents();
        m_window.activateWindow();
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == m_window.windowHandle(); }));
    }

    QWidget m_window;
    QLineEdit* m_pEdit = nullptr;
    QPushButton* m_pButton = nullptr;
    int m_nClicks = 0;
    int m_nShortcuts = 0;
};

TEST_F(SplashScreenTest, ShowsOnlyWhenEnabledAndOnceForEachEnabling)
{
    // The switch has not been turned on in this test yet, so this call must leave no splash.
    CSplashScreen::ShowSplash(&m_window);
    EXPECT_EQ(CSplashScreen::Current(), nullptr);

    CSplashScreen* pSplash = ShowSplash(&m_window);
    ASSERT_NE(pSplash, nullptr);
    EXPECT_TRUE(pSplash->isVisible());
    EXPECT_EQ(pSplash->size(), QSize(378, 207));
    // A second show while one is up must keep the same object, not make another.
    CSplashScreen::ShowSplash(&m_window);
    EXPECT_EQ(CSplashScreen::Current(), pSplash);

    pSplash->HideSplash();
    EXPECT_EQ(CSplashScreen::Current(), nullptr);
    // The first show used up the enabling, so without a new EnableSplash(true) nothing appears.
    CSplashScreen::ShowSplash(&m_window);
    EXPECT_EQ(CSplashScreen::Current(), nullptr);
}

TEST_F(SplashScreenTest, FirstPressOnlyHidesTheSplash)
{
    const struct {
        const char* szName;
        std::function<void()> fnPress;
        std::function<int()> fnEffects; // what the press does once it gets through, if anything
    } arrCases[] = {
        {"KeyIntoAnEdit", [this] { QTest::keyClick(m_pEdit, Qt::Key_A); },
         [this] { return int(m_pEdit->text().size()); }},
        {"ClickOnAButton", [this] { QTest::mouseClick(m_pButton, Qt::LeftButton); },
         [this] { return m_nClicks; }},
        {"Accelerator", [this] { QTest::keyClick(m_pEdit, Qt::Key_F5); }, [this] { return m_nShortcuts; }},
        {"RightPress", [this] { QTest::mouseClick(m_pButton, Qt::RightButton); }, nullptr},
    };
    // A new splash is shown for each case, because the press in the previous case hid the last
    // one.
    for (const auto& tc : arrCases) {
        SCOPED_TRACE(tc.szName);
        ASSERT_NE(ShowSplash(&m_window), nullptr);
        ActivateWindow();
        // The effect is read before and after the press, and equal counts mean the press was
        // swallowed. RightPress has nothing to count, so only its hiding of the splash is checked.
        const int nBefore = tc.fnEffects ? tc.fnEffects() : 0;
        tc.fnPress();
        EXPECT_EQ(CSplashScreen::Current(), nullptr);
        if (tc.fnEffects) {
            EXPECT_EQ(tc.fnEffects(), nBefore);
        }
    }
    // With the splash gone, the same presses work again.
    ActivateWindow();
    // No splash is up now, so each press reaches its target once: the edit holds "a", and one
    // click and one shortcut are counted.
    QTest::keyClick(m_pEdit, Qt::Key_A);
    QTest::mouseClick(m_pButton, Qt::LeftButton);
    QTest::keyClick(m_pEdit, Qt::Key_F5);
    EXPECT_EQ(m_pEdit->text(), QStringLiteral("a"));
    EXPECT_EQ(m_nClicks, 1);
    EXPECT_EQ(m_nShortcuts, 1);
}

// Moves and releases are not presses: the splash stays up and the edit gets no text.
TEST_F(SplashScreenTest, MovesAndReleasesLeaveItUp)
{
    ASSERT_NE(ShowSplash(&m_window), nullptr);
    QTest::mouseMove(m_pButton);
    QTest::keyRelease(m_pEdit, Qt::Key_A);
    QTest::mouseRelease(m_pButton, Qt::LeftButton);
    EXPECT_NE(CSplashScreen::Current(), nullptr);
    EXPECT_EQ(m_pEdit->text(), QString());
}

// An empty box gives each picture at its own size, and a box scales it down keeping its shape.
// IDB_PRODUCT at 300 by 88 in a 150 by 150 box gives 150 by 44, since 88 × 150 / 300 = 44.
// IDR_MAINFRAME at 256 by 256 in a 300 by 48 box gives 48 by 48.
TEST(ShellPicturesTest, EveryPictureDrawsAtItsSize)
{
    const struct {
        int nId;
        QSize szBox;
        QSize szExpected;
    } arrCases[] = {
        {IDB_LIGHT_BULB, {}, {40, 53}},       {IDR_MAINFRAME, {}, {256, 256}},
        {IDB_SPLASH, {}, {378, 207}},         {IDB_PRODUCT, {}, {300, 88}},
        {IDB_PRODUCT, {150, 150}, {150, 44}}, {IDR_MAINFRAME, {300, 48}, {48, 48}},
    };
    for (const auto& tc : arrCases) {
        SCOPED_TRACE(tc.nId);
        const QPixmap pix = LoadPicture(tc.nId, tc.szBox);
        ASSERT_FALSE(pix.isNull());
        // The size is divided by the device pixel ratio, so the check holds on high-density
        // screens too.
        EXPECT_EQ(pix.deviceIndependentSize().toSize(), tc.szExpected);
    }
    EXPECT_TRUE(LoadPicture(0).isNull()); // no resource has that number
    EXPECT_FALSE(ProgramIcon().isNull());
}

} // namespace
} // namespace quillon
