// The About box: where a click closes it and where it opens a link instead, its keys, the
// links' targets, cursor and visited colour, reaching them with the keyboard, and a link the
// desktop cannot open.
#include "ui/shell/AboutDialog.h"

#include "ui/kit/HyperLink.h"
#include "ui/kit/Theme.h"
#include "ui/support/RecordingMessageBox.h"
#include "ui/support/RecordingShell.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quillon {
namespace {

using test::CRecordingMessageBox;
using test::CRecordingShell;

// Shared setup: the links the box shows, plus a recording shell and message box that the dialogs
// built in each test report to; m_messages keeps every box shown during a test.
class AboutDialogTest : public testing::Test {
protected:
    AboutDialogTest()
    {
        m_links.strHomePage = "https://home.test/";
        m_links.strSupportMail = "help@home.test";
    }

    // Builds, shows and activates a box and waits until it is the active window, so keys sent to
    // the focus widget reach it; EXPECT is used because gtest's ASSERT macros only work in
    // functions returning void.
    std::unique_ptr<CAboutDialog> Open()
    {
        auto pDialog = std::make_unique<CAboutDialog>(m_links, m_shell, m_messages);
        pDialog->show();
        pDialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pDialog.get()));
        return pDialog;
    }

    // Finds a link by its object name and records a failure naming it when none is found.
    static CHyperLink& Link(const QDialog& dlg, const char* szName)
    {
        auto* pLink = dlg.findChild<CHyperLink*>(QString::fromLatin1(szName));
        EXPECT_NE(pLink, nullptr) << szName;
        return *pLink;
    }

    SHelpLinks m_links;
    CRecordingShell m_shell;
    CRecordingMessageBox m_messages;
};

// Where to press: a control's middle, or a point of the box's own surface.
struct SPress {
    const char* szName;
    std::function<QWidget*(QDialog&)> fnTarget;
    std::function<QPoint(QDialog&)> fnPoint; // in the target
    Qt::MouseButton button;
    // bCloses says whether the press must hide the box with an Accepted result; arrShellCalls
    // lists the calls the shell must record, empty when the press opens nothing.
    bool bCloses;
    QStringList arrShellCalls;
};

QWidget* Child(QDialog& dlg, const char* szName)
{
    auto* pChild = dlg.findChild<QWidget*>(QString::fromLatin1(szName));
    EXPECT_NE(pChild, nullptr) << szName;
    return pChild;
}

// A press at the middle of the named child. The lambdas keep only the name pointer, which stays
// valid because every caller passes a string literal, and they look the child up again in
// whichever dialog they are given.
SPress OnChild(const char* szName, Qt::MouseButton button, bool bCloses, QStringList arrShellCalls = {})
{
    return {szName,
            [szName](QDialog& dlg) { return Child(dlg, szName); },
            [szName](QDialog& dlg) { return Child(dlg, szName)->rect().center(); },
            button,
            bCloses,
            std::move(arrShellCalls)};
}

// Each case builds its own box and shell, so Calls holds only that click's calls; waiting for
// exposure is enough because mouse clicks go straight to a widget. A press off the links, left or
// right, closes the box as accepted; a left click on a link opens its target and leaves the box
// open, and a right click on it does neither.
TEST_F(AboutDialogTest, PressOnTheSurfaceClosesAndOnALinkOpensIt)
{
    const SPress arrCases[] = {
        OnChild("picture", Qt::LeftButton, true),
        OnChild("line", Qt::LeftButton, true),
        OnChild("productLine", Qt::LeftButton, true),
        OnChild("rightsNotice", Qt::RightButton, true),
        OnChild("websiteLabel", Qt::LeftButton, true),
        {"Background",
         [](QDialog& dlg) { return &dlg; },
         [](QDialog& dlg) { return QPoint(2, dlg.height() / 2); },
         Qt::RightButton,
         true,
         {}},
        // The link fits its text, so the space after it is the box's own.
        {"BesideALink",
         [](QDialog& dlg) { return &dlg; },
         [](QDialog& dlg) {
             // Four pixels past the support link's right edge, at its vertical middle; because the
             // link is only as wide as its text, this point belongs to the box.
             const QRect rcLink = Child(dlg, "supportLink")->geometry();
             return QPoint(rcLink.right() + 4, rcLink.center().y());
         },
         Qt::LeftButton,
         true,
         {}},
        OnChild("websiteLink", Qt::LeftButton, false, {QStringLiteral("url:https://home.test/")}),
        OnChild("supportLink", Qt::LeftButton, false, {QStringLiteral("url:mailto:help@home.test")}),
        OnChild("supportLink", Qt::RightButton, false),
    };
    for (const SPress& tc : arrCases) {
        SCOPED_TRACE(tc.szName);
        CRecordingShell shell;
        CAboutDialog dlg(m_links, shell, m_messages);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(tc.fnTarget(dlg), tc.button, {}, tc.fnPoint(dlg));
        EXPECT_EQ(dlg.isVisible(), !tc.bCloses);
        if (tc.bCloses) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
        }
        EXPECT_EQ(shell.Calls(), tc.arrShellCalls);
    }
}

// Return and keypad Enter both accept, and Escape rejects; each key gets a freshly opened box,
// since the key closes it.
TEST_F(AboutDialogTest, EnterAcceptsAndEscapeCancels)
{
    const struct {
        Qt::Key key;
        QDialog::DialogCode result;
    } arrCases[] = {{Qt::Key_Return, QDialog::Accepted},
                    {Qt::Key_Enter, QDialog::Accepted},
                    {Qt::Key_Escape, QDialog::Rejected}};
    for (const auto& tc : arrCases) {
        SCOPED_TRACE(tc.key);
        auto pDialog = Open();
        QTest::keyClick(pDialog.get(), tc.key);
        EXPECT_FALSE(pDialog->isVisible());
        EXPECT_EQ(pDialog->result(), tc.result);
    }
}

// The title and the product line show the same text. Each link shows its target as its tooltip;
// the support link shows the bare address, while its target adds the mailto: scheme.
TEST_F(AboutDialogTest, BoxShowsTheProductAndItsLinks)
{
    auto pDialog = Open();
    EXPECT_EQ(pDialog->windowTitle(), QStringLiteral("Brackwater - Quillon 2.1"));
    EXPECT_EQ(pDialog->findChild<QLabel*>(QStringLiteral("productLine"))->text(),
              QStringLiteral("Brackwater - Quillon 2.1"));
    EXPECT_FALSE(pDialog->findChild<QLabel*>(QStringLiteral("picture"))->pixmap().isNull());

    const struct {
        const char* szName;
        QString strText;
        QString strTarget;
    } arrLinks[] = {
        {"websiteLink", QStringLiteral("https://home.test/"), QStringLiteral("https://home.test/")},
        {"supportLink", QStringLiteral("help@home.test"), QStringLiteral("mailto:help@home.test")},
    };
    for (const auto& link : arrLinks) {
        SCOPED_TRACE(link.szName);
        const CHyperLink& wndLink = Link(*pDialog, link.szName);
        EXPECT_EQ(wndLink.text(), link.strText);
        EXPECT_EQ(wndLink.Url(), link.strTarget);
        EXPECT_EQ(wndLink.toolTip(), link.strTarget);
        EXPECT_EQ(wndLink.cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(wndLink.font().underline());
    }
}

// The colour a label paints its text with: its palette's colour for its own foreground role, which
// is where the link's visited colour shows.
QColor TextColor(const QLabel& label)
{
    return label.palette().color(label.foregroundRole());
}

// The inner block's box is destroyed before a second one opens; the second starts unvisited and
// uses the palette's link colour, so a visit marks only the box it happened in.
TEST_F(AboutDialogTest, VisitedColourLastsAsLongAsTheBox)
{
    {
        auto pDialog = Open();
        CHyperLink& wndLink = Link(*pDialog, "websiteLink");
        const QColor clrLink = pDialog->palette().color(QPalette::Link);
        EXPECT_EQ(TextColor(wndLink), clrLink) << "the palette's link colour is readable on the light blue";
        QTest::mouseClick(&wndLink, Qt::LeftButton);
        EXPECT_TRUE(wndLink.IsVisited());
        EXPECT_NE(TextColor(wndLink), clrLink);
        EXPECT_GE(ContrastRatio(TextColor(wndLink), pDialog->palette().color(QPalette::Window)),
                  kReadableContrast);
    }
    auto pDialog = Open();
    const CHyperLink& wndLink = Link(*pDialog, "websiteLink");
    EXPECT_FALSE(wndLink.IsVisited());
    EXPECT_EQ(TextColor(wndLink), pDialog->palette().color(QPalette::Link));
}

TEST_F(AboutDialogTest, LinkTheDesktopCannotOpenSaysSoAndStaysUnvisited)
{
    // Makes the recording shell report that the desktop could not open a target.
    m_shell.SetSucceeds(false);
    auto pDialog = Open();
    const struct {
        const char* szName;
        QString strTarget;
    } arrLinks[] = {
        {"websiteLink", QStringLiteral("https://home.test/")},
        {"supportLink", QStringLiteral("mailto:help@home.test")},
    };
    for (const auto& link : arrLinks) {
        SCOPED_TRACE(link.szName);
        CHyperLink& wndLink = Link(*pDialog, link.szName);
        // m_messages accumulates over the loop, so each link is checked for exactly one new Ok
        // box: "Could not open:" followed by the target on its own line.
        const std::size_t nBefore = m_messages.Messages().size();
        QTest::mouseClick(&wndLink, Qt::LeftButton);
        ASSERT_EQ(m_messages.Messages().size(), nBefore + 1);
        EXPECT_EQ(m_messages.Messages().back().strText, "Could not open:\n" + link.strTarget);
        EXPECT_EQ(m_messages.Messages().back().buttons, EMessageButtons::Ok);
        EXPECT_FALSE(wndLink.IsVisited());
        EXPECT_EQ(TextColor(wndLink), pDialog->palette().color(QPalette::Link));
        EXPECT_TRUE(pDialog->isVisible());
    }
}

// Keys go to whichever widget holds the focus, as real keystrokes would. Tab reaches the website
// link, and Return opens it instead of closing the box; a second Tab reaches the support link, and
// Space opens that. Shift+Backtab returns to the first link, and Escape still rejects the box
// while a link has the focus.
TEST_F(AboutDialogTest, LinksAreReachedAndOpenedWithTheKeyboard)
{
    auto pDialog = Open();
    // No link has the focus at first, so Enter still closes the box.
    EXPECT_EQ(QApplication::focusWidget(), pDialog.get());
    const auto Press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Link(*pDialog, "websiteLink"));
    Press(Qt::Key_Return);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Link(*pDialog, "supportLink"));
    Press(Qt::Key_Space);
    EXPECT_EQ(m_shell.Calls(), (QStringList{"url:https://home.test/", "url:mailto:help@home.test"}));
    EXPECT_TRUE(Link(*pDialog, "websiteLink").IsVisited());
    EXPECT_TRUE(pDialog->isVisible()) << "opening a link leaves the box open";

    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &Link(*pDialog, "websiteLink"));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(pDialog->isVisible());
    EXPECT_EQ(pDialog->result(), QDialog::Rejected);
}

} // namespace
} // namespace quillon
