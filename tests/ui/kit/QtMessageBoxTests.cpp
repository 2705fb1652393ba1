/*
 * Tests CQtMessageBox::Show by answering the box it opens. A CBoxAnswerer polls for the modal box
 * from inside that box's own event loop. It records what the box showed, then clicks the asked
 * button, or presses Escape for NoButton. A shared table maps each requested set of buttons and
 * icon to the Qt buttons and icon expected, and to the answer Show must return. The cases cover
 * calls on the GUI thread and from a worker thread that waits for the answer, informative text, a
 * parent destroyed before the call, and how wide a box with a long path grows.
 */
#include "ui/kit/QtMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace quillon {
namespace {

// What the open box looked like when it was answered.
struct SSeenBox {
    // bSeen stays false until a box is answered, so the callers' ASSERT on it catches a Show call
    // that never opened a box.
    bool bSeen = false;
    QString strTitle;
    QString strText;
    QString strInformative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* pParent = nullptr;
    // Compares the box's thread with the application's thread, which is the GUI thread.
    bool bOnGuiThread = false;
};

// Returns null when no modal widget is active, or when the active one is not a QMessageBox.
QMessageBox* OpenBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Notes the open box, then clicks nClick, or presses Escape for NoButton.
void AnswerBox(QMessageBox* pBox, QMessageBox::StandardButton nClick, SSeenBox& seen)
{
    // Everything is read before the click, because the click ends the box's loop and lets Show
    // return.
    seen = {true,
            pBox->windowTitle(),
            pBox->text(),
            pBox->informativeText(),
            pBox->icon(),
            pBox->standardButtons(),
            pBox->parentWidget(),
            pBox->thread() == QApplication::instance()->thread()};
    // The table's Escape rows show the result: Ok for an Ok-only box and No for a Yes/No box.
    if (nClick == QMessageBox::NoButton) {
        QTest::keyClick(pBox, Qt::Key_Escape);
    } else {
        pBox->button(nClick)->click();
    }
}

// Answers the next message box from inside its own event loop: a box runs a local
// loop, so the code that waits for it never gets control while it is open.
class CBoxAnswerer {
public:
    // Must be built before Show is called, because Show does not return until the box is answered.
    // The box's local loop keeps firing this timer. The first tick that finds a box stops the
    // timer, so one answerer answers one box. onOpen runs while the box is still open, before the
    // answer. The lambda captures this, so the answerer has to outlive the box.
    explicit CBoxAnswerer(QMessageBox::StandardButton nClick, std::function<void()> onOpen = {})
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, nClick, onOpen] {
            if (QMessageBox* pBox = OpenBox()) {
                m_timer.stop();
                if (onOpen) {
                    onOpen();
                }
                AnswerBox(pBox, nClick, m_seen);
            }
        });
        // Polls every 10 ms until a modal box appears.
        m_timer.start(10);
    }

    const SSeenBox& Seen() const { return m_seen; }

private:
    QTimer m_timer;
    SSeenBox m_seen;
};

// The message text used by the long-path test.
const QString kMsgText = QStringLiteral("Not a valid pdf file!");

// One case of the table: what Show is asked for, how to answer, and what Qt must have shown and
// Show must return.
struct SBoxRow {
    const char* szCase;
    EMessageButtons buttons;
    EMessageIcon icon;
    QMessageBox::StandardButton nClick; // NoButton: press Escape
    EMessageAnswer expected;
    QMessageBox::Icon expectedIcon;
    QMessageBox::StandardButtons expectedButtons;
};

// EMessageIcon::Error is expected to appear as QMessageBox::Critical.
const SBoxRow kBoxRows[] = {
    {"ok, information", EMessageButtons::Ok, EMessageIcon::Information, QMessageBox::Ok, EMessageAnswer::Ok,
     QMessageBox::Information, QMessageBox::Ok},
    {"ok, error, escape", EMessageButtons::Ok, EMessageIcon::Error, QMessageBox::NoButton, EMessageAnswer::Ok,
     QMessageBox::Critical, QMessageBox::Ok},
    {"yes", EMessageButtons::YesNo, EMessageIcon::Question, QMessageBox::Yes, EMessageAnswer::Yes,
     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
    {"no", EMessageButtons::YesNo, EMessageIcon::Warning, QMessageBox::No, EMessageAnswer::No,
     QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No},
    {"yes/no, escape", EMessageButtons::YesNo, EMessageIcon::Question, QMessageBox::NoButton,
     EMessageAnswer::No, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
};

// The title is always "Quillon", and the parent must be exactly the widget the service was given,
// or null.
void ExpectBoxAsAsked(const SSeenBox& seen, const SBoxRow& row, const QString& strText, QWidget* pParent)
{
    ASSERT_TRUE(seen.bSeen) << row.szCase;
    EXPECT_EQ(seen.strTitle, "Quillon") << row.szCase;
    EXPECT_EQ(seen.strText, strText) << row.szCase;
    EXPECT_EQ(seen.icon, row.expectedIcon) << row.szCase;
    EXPECT_EQ(seen.buttons, row.expectedButtons) << row.szCase;
    EXPECT_EQ(seen.pParent, pParent) << row.szCase;
}

TEST(QtMessageBox, OnTheGuiThreadShowsTheAskedBoxAndReturnsTheAnswer)
{
    QWidget wndParent;
    // The service is given a parent, and each box must show with that widget as its parent.
    CQtMessageBox service(&wndParent);
    for (const SBoxRow& row : kBoxRows) {
        CBoxAnswerer answerer(row.nClick);
        const QString strText = QString("Question: %1?").arg(row.szCase);
        const EMessageAnswer answer = service.Show(strText, row.buttons, row.icon);

        EXPECT_EQ(answer, row.expected) << row.szCase;
        ExpectBoxAsAsked(answerer.Seen(), row, strText, &wndParent);
    }
}

// A worker thread calls Show while the GUI thread waits in qWaitFor, which keeps processing events
// so the box can open on the GUI thread. onOpen copies bReturned while the box is open, and it
// must still be false there. The wait gives up after ten seconds.
TEST(QtMessageBox, FromAWorkerRunsOnTheGuiThreadWhileTheWorkerWaits)
{
    CQtMessageBox service(nullptr);
    for (const SBoxRow& row : kBoxRows) {
        // The worker writes bReturned and the GUI thread reads it, so it is atomic.
        // bReturnedWhileOpen starts true so the check fails if onOpen never ran.
        std::atomic<bool> bReturned = false;
        bool bReturnedWhileOpen = true;
        CBoxAnswerer answerer(row.nClick, [&] { bReturnedWhileOpen = bReturned; });
        EMessageAnswer answer = EMessageAnswer::Ok;
        QThread* pWorkerThread = nullptr;
        std::thread worker([&] {
            pWorkerThread = QThread::currentThread();
            answer = service.Show("From the worker", row.buttons, row.icon);
            bReturned = true;
        });

        const bool bEnded = QTest::qWaitFor([&] { return bReturned.load(); }, 10000);
        if (!bEnded) {
            worker.detach(); // blocked for good; failing beats hanging the run
            FAIL() << "no answer: " << row.szCase;
        }
        // The worker has already returned, so the join only ends the thread and makes the values
        // it wrote visible here.
        worker.join();

        EXPECT_EQ(answer, row.expected) << row.szCase;
        EXPECT_FALSE(bReturnedWhileOpen) << "the worker must wait for the answer: " << row.szCase;
        EXPECT_TRUE(answerer.Seen().bOnGuiThread) << row.szCase;
        // The worker really ran on a thread other than the application's, so the box's GUI-thread
        // flag proves a hand-over.
        EXPECT_NE(pWorkerThread, QApplication::instance()->thread()) << row.szCase;
        ExpectBoxAsAsked(answerer.Seen(), row, "From the worker", nullptr);
    }
}

// Both an empty and a non-empty informative text must reach the box unchanged, and the main text
// stays as given.
TEST(QtMessageBox, InformativeTextStandsUnderTheText)
{
    CQtMessageBox service(nullptr);
    for (const QString& strInformative : {QString(), QStringLiteral("/docs/report.pdf")}) {
        CBoxAnswerer answerer(QMessageBox::Ok);
        service.Show("Not a valid pdf file!", EMessageButtons::Ok, EMessageIcon::Warning, strInformative);
        ASSERT_TRUE(answerer.Seen().bSeen);
        EXPECT_EQ(answerer.Seen().strText, "Not a valid pdf file!");
        EXPECT_EQ(answerer.Seen().strInformative, strInformative);
    }
}

// The parent is deleted after the service was made with it. Show still returns the answer, and the
// box comes up with no parent.
TEST(QtMessageBox, ParentDestroyedBeforeTheServiceGivesAnUnparentedBox)
{
    auto* pParent = new QWidget;
    CQtMessageBox service(pParent);
    delete pParent;

    CBoxAnswerer answerer(QMessageBox::Ok);
    EXPECT_EQ(service.Show("Parent gone", EMessageButtons::Ok, EMessageIcon::Warning), EMessageAnswer::Ok);
    ASSERT_TRUE(answerer.Seen().bSeen);
    EXPECT_EQ(answerer.Seen().pParent, nullptr);
}

// What the open box showed of a long text: its width, the labels and the screen's width.
struct SSeenSize {
    // The box's width and the width of its screen's available area, so the test can compare them.
    int nWidth = 0;
    int nScreenWidth = 0;
    QString strInformative;
    // True when the informative label did not wrap.
    bool bInformativeOnOneLine = false;
    // True when every slash-separated part is narrower than the label, so no wrap has to fall
    // inside a name.
    bool bNamesFitTheLabel = false;
};

// Finds Qt's informative label by its object name. Without it, only the widths and the text are
// filled in.
SSeenSize SeeSize(QMessageBox& box)
{
    const auto* pLabel = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    SSeenSize seen{box.width(), box.screen()->availableGeometry().width(), box.informativeText()};
    if (pLabel == nullptr) {
        return seen;
    }
    const QFontMetrics fm = pLabel->fontMetrics();
    // A label wrapped at its width is taller than the same label on one line.
    seen.bInformativeOnOneLine = pLabel->heightForWidth(pLabel->width()) ==
                                 pLabel->heightForWidth(fm.horizontalAdvance(box.informativeText()) * 2);
    seen.bNamesFitTheLabel = true;
    for (const QString& strName : box.informativeText().split(u'/')) {
        seen.bNamesFitTheLabel = seen.bNamesFitTheLabel && fm.horizontalAdvance(strName) < pLabel->width();
    }
    return seen;
}

// MakePath adds names until the path reaches the asked width, then ends it with a file name. A
// path two-thirds as wide as the screen must show on one line. One half again as wide as the
// screen must wrap, in a box at least nine-tenths of the screen wide. Neither case may leave the
// box wider than the screen.
TEST(QtMessageBox, PathFitsOnOneLineUpToTheScreenAndBreaksOnlyAfterASlashBeyond)
{
    const QFontMetrics fm(QApplication::font("QMessageBox"));
    const int nScreen = QApplication::primaryScreen()->availableGeometry().width();
    // Paths made of names until they are as wide as asked.
    const auto MakePath = [&fm](int nWidth) {
        QString strPath = QStringLiteral("/home/user");
        for (int i = 0; fm.horizontalAdvance(strPath) < nWidth; ++i) {
            strPath += QStringLiteral("/pdf-folder-%1").arg(i);
        }
        return strPath + QStringLiteral("/zz-notapdf.pdf");
    };
    const struct {
        const char* szCase;
        QString strPath;
        bool bOneLine;
    } arrCases[] = {
        {"wider than Qt's own box, narrower than the screen", MakePath(nScreen * 2 / 3), true},
        {"wider than the screen", MakePath(nScreen * 3 / 2), false},
    };
    CQtMessageBox service(nullptr);
    for (const auto& tc : arrCases) {
        SCOPED_TRACE(tc.szCase);
        SSeenSize seen;
        // The sizes are read in onOpen, while the box is still shown, because it is closed once
        // the answerer clicks.
        CBoxAnswerer answerer(QMessageBox::Ok, [&seen] { seen = SeeSize(*OpenBox()); });
        service.Show(kMsgText, EMessageButtons::Ok, EMessageIcon::Warning, tc.strPath);
        ASSERT_TRUE(answerer.Seen().bSeen);
        EXPECT_LE(seen.nWidth, seen.nScreenWidth);
        EXPECT_EQ(seen.bInformativeOnOneLine, tc.bOneLine);
        EXPECT_TRUE(seen.bNamesFitTheLabel) << "no name needs a break inside it";
        // The shown path is the path, with places to break after its slashes only.
        EXPECT_EQ(QString(seen.strInformative).remove(QChar(0x200B)), tc.strPath);
        // The shown text has as many inserted break marks as the path has slashes.
        EXPECT_EQ(seen.strInformative.count(QChar(0x200B)), seen.strInformative.count(u'/'));
        if (!tc.bOneLine) {
            EXPECT_GE(seen.nWidth, seen.nScreenWidth * 9 / 10) << "as wide as the screen allows";
        }
    }
}

} // namespace
} // namespace quillon
