// The main window on the offscreen platform: the command table, the enabling rules, the
// menus, the accelerators, the panes and closing.
#include "ui/shell/MainFrame.h"

#include "res/resource.h"
#include "ui/CommandTable.h"
#include "ui/shell/PaneSplitter.h"
#include "ui/support/GatedConverter.h"
#include "ui/support/RecordingDialogs.h"
#include "ui/support/RecordingMessageBox.h"
#include "ui/support/RecordingShell.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace quillon {
namespace {

using test::CGatedConverter;
using test::CRecordingDialogs;
using test::CRecordingMessageBox;
using test::CRecordingShell;

// These are the command ids EnabledCommands probes. EveryCommandReachesItsHandler also asserts
// that the command table holds exactly this set, so a new command must be added both here and to
// the table.
const int kAllCommands[] = {ID_FILE_OPEN_FILES,
                            ID_FILE_IMPORT_DIRECTORY,
                            ID_EDIT_OPEN_FILE_DIRECTORY,
                            ID_EDIT_OPEN_WITH_APP,
                            ID_EDIT_REMOVE_ALL,
                            ID_EDIT_REMOVE_SELECTED,
                            ID_EDIT_SELECT_CURRENT,
                            ID_EDIT_CLEAR_SELECTED,
                            ID_EDIT_INVERT_SELECT,
                            ID_EDIT_TICK_FAILED,
                            ID_EDIT_SAVE_RUN_REPORT,
                            ID_CONVERT_START,
                            ID_CONVERT_STOP,
                            ID_HELP_MANUAL,
                            ID_HELP_TIP_OF_THE_DAY,
                            ID_HELP_TELL_FRIEND,
                            ID_HELP_CHECK_VERSION,
                            ID_HELP_VISIT_WEBSITE,
                            ID_EDIT_SELECT_ALL,
                            ID_APP_ABOUT,
                            ID_APP_EXIT};

// Builds a shown main frame over recording objects. The message box, shell and dialogs record what
// the frame asks of them, and the gated converter lets a test hold a run in the middle of a file.
class MainFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The aggregate follows SFrameContext's member order. It holds the recorders, the options,
        // and the converter lanes with a facts callback that returns an empty SDocumentFacts for
        // every path. Then come the folder the manual's path is built from, the default help
        // links, and two callbacks that count tip dialogs and About boxes.
        SFrameContext context{
            {m_messages, m_shell, m_dialogs},
            m_options,
            {m_lanes, [](const std::string&) { return SDocumentFacts(); }},
            "/opt/quillon/",
            SHelpLinks{},
            [this] { ++m_nTipDialogs; },
            [this] { ++m_nAboutBoxes; },
        };
        // m_pFrame is declared after every member passed in here, so it is destroyed first when
        // the fixture goes away.
        m_pFrame = std::make_unique<CMainFrame>(context);
        m_pFrame->resize(800, 600);
        m_pFrame->show();
        // Waiting until the window is exposed gives the panes real geometry before tests measure
        // sizes, send keys or grab pixels.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pFrame.get()));
    }

    CConvertPanel& Panel() { return m_pFrame->Panel(); }

    // Creates nCount empty files, file0.pdf upward, in the temporary folder and adds them through
    // the panel's Open File handler as if the user had picked them.
    void AddFiles(int nCount)
    {
        QStringList arrPaths;
        for (int i = 0; i < nCount; ++i) {
            const QString strPath = m_dir.filePath(QStringLiteral("file%1.pdf").arg(i));
            QFile file(strPath);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            arrPaths.push_back(strPath);
        }
        // The dialogs recorder answers the next open-file request with these paths.
        m_dialogs.m_arrOpenFiles = arrPaths;
        Panel().FileCommands().OnOpenFile();
        // The scripted answer and the request counter are reset, so a test that counts open
        // requests sees only its own.
        m_dialogs.m_arrOpenFiles.reset();
        m_dialogs.m_nOpenFileRequests = 0;
    }

    // Asks the frame about each id of kAllCommands and returns the enabled ones, so a test
    // compares the whole enabled set in one expectation.
    std::set<int> EnabledCommands() const
    {
        std::set<int> setEnabled;
        for (const int nCommand : kAllCommands) {
            if (m_pFrame->IsCommandEnabled(nCommand)) {
                setEnabled.insert(nCommand);
            }
        }
        return setEnabled;
    }

    QTemporaryDir m_dir;
    CRecordingMessageBox m_messages;
    CRecordingShell m_shell;
    CRecordingDialogs m_dialogs;
    CGatedConverter m_converter;
    // Conversions go through the lanes into the gated converter, which is what lets CloseGate hold
    // a run.
    CConverterLanes m_lanes{m_converter};
    ConversionOptions m_options;
    int m_nTipDialogs = 0;
    int m_nAboutBoxes = 0;
    std::unique_ptr<CMainFrame> m_pFrame;
};

// Each pane binds exactly the commands whose rows name it, each once, and nothing else.
TEST_F(MainFrameTest, EachPaneBindsTheCommandsItsRowsName)
{
    // The bound lists may repeat an id, and the multiset keeps repeats so erase's count can reveal
    // them.
    const std::vector<int> arrPanel = Panel().Handlers().BoundCommands();
    const std::vector<int> arrWindow = m_pFrame->Handlers().BoundCommands();
    std::multiset<int> setBound(arrPanel.begin(), arrPanel.end());
    setBound.insert(arrWindow.begin(), arrWindow.end());
    for (const SCommand& command : Commands()) {
        // A row targeting the panel must be bound by the panel's handlers; every other row must be
        // bound by the window's.
        const std::vector<int>& arrOwner = command.eTarget == ECommandTarget::Panel ? arrPanel : arrWindow;
        EXPECT_EQ(std::count(arrOwner.begin(), arrOwner.end(), command.nCommand), 1) << command.nCommand;
        // Erase on a multiset removes every copy and returns how many there were, so any result
        // but 1 means a double binding or none.
        EXPECT_EQ(setBound.erase(command.nCommand), 1U) << command.nCommand << " is bound more than once";
    }
    // Whatever is left after the loop was bound by a handler without a row in the table.
    EXPECT_TRUE(setBound.empty()) << "a handler is bound to " << *setBound.begin() << ", which has no row";
}

TEST_F(MainFrameTest, EveryCommandReachesItsHandler)
{
    AddFiles(2);
    CCheckListCtrl& list = Panel().FileList();
    const QString strFirst = m_dir.filePath("file0.pdf");
    // The cases run in this order on two added files, each seeing what earlier ones left. Added
    // files start ticked, so Select Current unticks row 0, giving 0 and 1. Select All ticks it
    // again, Clear unticks both, and Invert ticks both, so Start converts 2 files. Later, Remove
    // Selected leaves 1 row, Remove All leaves 0, and Exit comes last because it hides the window.
    const struct {
        int nCommand;
        std::function<bool()> fnReached;
    } arrCases[] = {
        {ID_FILE_OPEN_FILES, [&] { return m_dialogs.m_nOpenFileRequests == 1; }},
        {ID_FILE_IMPORT_DIRECTORY, [&] { return m_dialogs.m_nFolderRequests == 1; }},
        {ID_EDIT_OPEN_FILE_DIRECTORY,
         [&] { return m_shell.Calls().endsWith("explore:" + m_dir.path() + "/"); }},
        {ID_EDIT_OPEN_WITH_APP, [&] { return m_shell.Calls().endsWith("open:" + strFirst); }},
        {ID_EDIT_SELECT_CURRENT, [&] { return list.GetRowCheck(0) == 0 && list.GetRowCheck(1) == 1; }},
        {ID_EDIT_SELECT_ALL, [&] { return list.GetRowCheck(0) == 1; }},
        {ID_EDIT_CLEAR_SELECTED, [&] { return list.GetRowCheck(0) == 0 && list.GetRowCheck(1) == 0; }},
        {ID_EDIT_INVERT_SELECT, [&] { return list.GetRowCheck(0) == 1 && list.GetRowCheck(1) == 1; }},
        {ID_CONVERT_START, [&] { return m_converter.ConvertedFiles().size() == 2; }},
        // Both files converted, so none is ticked.
        {ID_EDIT_TICK_FAILED, [&] { return list.GetRowCheck(0) == 0 && list.GetRowCheck(1) == 0; }},
        {ID_EDIT_SAVE_RUN_REPORT, [&] { return m_dialogs.m_nSaveReportRequests == 1; }},
        {ID_CONVERT_STOP, [&] { return Panel().Status().text() == "Convert Stopped"; }},
        {ID_HELP_MANUAL, [&] { return m_shell.Calls().endsWith("open:/opt/quillon/manual.html"); }},
        {ID_HELP_TIP_OF_THE_DAY, [&] { return m_nTipDialogs == 1; }},
        {ID_HELP_TELL_FRIEND,
         [&] { return m_shell.Calls().last().startsWith("url:mailto:?subject=Invitation from Brackwater"); }},
        {ID_HELP_CHECK_VERSION,
         [&] {
             // A default SHelpLinks holds the same links the context was given through
             // SHelpLinks{}, so its product page is the address the frame must open.
             return m_shell.Calls().endsWith("url:" + QString::fromStdString(SHelpLinks().strProductPage));
         }},
        {ID_HELP_VISIT_WEBSITE,
         [&] { return m_shell.Calls().endsWith("url:" + QString::fromStdString(SHelpLinks().strHomePage)); }},
        {ID_APP_ABOUT, [&] { return m_nAboutBoxes == 1; }},
        {ID_EDIT_REMOVE_SELECTED, [&] { return list.GetRowCount() == 1; }},
        {ID_EDIT_REMOVE_ALL, [&] { return list.GetRowCount() == 0; }},
        {ID_APP_EXIT, [&] { return !m_pFrame->isVisible(); }},
    };
    std::set<int> setCases;
    for (const auto& row : arrCases) {
        setCases.insert(row.nCommand);
    }
    std::set<int> setTable;
    for (const SCommand& command : Commands()) {
        setTable.insert(command.nCommand);
    }
    // Together the two comparisons keep the cases, the command table and kAllCommands in step.
    ASSERT_EQ(setCases, setTable) << "a case for every command of the table";
    ASSERT_EQ(setTable, std::set<int>(std::begin(kAllCommands), std::end(kAllCommands)));
    for (const auto& row : arrCases) {
        // Row 0 is selected again before each command, since commands such as Remove Selected act
        // on the selection and earlier cases change it.
        list.selectionModel()->select(list.model()->index(0, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // ExecuteCommand returns true only when the command ran, so each command must be enabled
        // at its turn.
        EXPECT_TRUE(m_pFrame->ExecuteCommand(row.nCommand)) << row.nCommand;
        EXPECT_TRUE(row.fnReached()) << row.nCommand;
    }
}

// With the shell failing, each help command that opens an address must show exactly one Ok message
// that names that address after a newline.
TEST_F(MainFrameTest, HelpCommandTheDesktopCannotOpenSaysWhichAddress)
{
    m_shell.SetSucceeds(false);
    // Default links, the same ones the frame received, so TellFriendUrl yields the mail address
    // the frame builds.
    const SHelpLinks links;
    const struct {
        int nCommand;
        QString strAddress;
    } arrCases[] = {
        {ID_HELP_MANUAL, QStringLiteral("/opt/quillon/manual.html")},
        {ID_HELP_TELL_FRIEND, QString::fromStdString(TellFriendUrl(links))},
        {ID_HELP_CHECK_VERSION, QString::fromStdString(links.strProductPage)},
        {ID_HELP_VISIT_WEBSITE, QString::fromStdString(links.strHomePage)},
    };
    for (const auto& tc : arrCases) {
        // Counting before each command checks that the command adds exactly one message.
        const std::size_t nBefore = m_messages.Messages().size();
        EXPECT_TRUE(m_pFrame->ExecuteCommand(tc.nCommand)) << tc.nCommand;
        ASSERT_EQ(m_messages.Messages().size(), nBefore + 1) << tc.nCommand;
        const test::SRecordedMessage message = m_messages.Messages().back();
        EXPECT_EQ(message.strText, "Could not open:\n" + tc.strAddress);
        EXPECT_EQ(message.buttons, EMessageButtons::Ok);
    }

    // Once the shell succeeds again, the count must stay at the four failures.
    m_shell.SetSucceeds(true);
    m_pFrame->ExecuteCommand(ID_HELP_MANUAL);
    EXPECT_EQ(m_messages.Messages().size(), std::size(arrCases)) << "an opened manual says nothing";
}

TEST_F(MainFrameTest, F1OpensTheManual)
{
    // The strong focus policy lets setFocus put keyboard focus on the options view, so F1 is
    // tested from each pane in turn.
    m_pFrame->RightView().setFocusPolicy(Qt::StrongFocus);
    m_pFrame->RightView().setFocus();
    QTest::keyClick(&m_pFrame->RightView(), Qt::Key_F1);
    Panel().FileList().setFocus();
    QTest::keyClick(&Panel().FileList(), Qt::Key_F1);
    EXPECT_EQ(m_shell.Calls(),
              (QStringList{"open:/opt/quillon/manual.html", "open:/opt/quillon/manual.html"}));
}

// Chooses an output folder through the value cell and then clears it with the clear button. The
// run that follows must write file0.txt beside the PDF and leave the once-chosen folder empty.
TEST_F(MainFrameTest, ARunAfterTheOutputFolderWasClearedWritesBesideThePdf)
{
    QTemporaryDir dirOut;
    ASSERT_TRUE(dirOut.isValid());
    COptionTree& tree = m_pFrame->RightView().Tree();
    // The dialogs recorder answers the browse request raised by clicking the value cell with this
    // folder.
    m_dialogs.m_strBrowsedFolder = dirOut.path() + "/";
    QTest::mouseClick(tree.GetListViewport(), Qt::LeftButton, {},
                      tree.GetValueRect(*tree.FindItem(kItemOutputDirectory)).center());
    QTest::mouseClick(tree.GetListViewport(), Qt::LeftButton, {},
                      tree.GetClearButtonRect(*tree.FindItem(kItemOutputDirectory)).center());
    AddFiles(1);
    Panel().OnStartConvert();
    EXPECT_TRUE(QFile::exists(m_dir.filePath("file0.txt")));
    EXPECT_TRUE(QDir(dirOut.path()).isEmpty());
}

TEST_F(MainFrameTest, EnablingRulesForAnEmptyListAFilledListAndARun)
{
    // The help commands, About and Exit stay enabled in every state checked below.
    const std::set<int> setAlways = {
        ID_HELP_MANUAL,        ID_HELP_TIP_OF_THE_DAY, ID_HELP_TELL_FRIEND, ID_HELP_CHECK_VERSION,
        ID_HELP_VISIT_WEBSITE, ID_APP_ABOUT,           ID_APP_EXIT};
    std::set<int> setEmpty = setAlways;
    setEmpty.insert({ID_FILE_OPEN_FILES, ID_FILE_IMPORT_DIRECTORY});
    EXPECT_EQ(EnabledCommands(), setEmpty);
    // Besides greying the command, the frame refuses a disabled command and ExecuteCommand returns
    // false.
    EXPECT_FALSE(m_pFrame->ExecuteCommand(ID_CONVERT_START));

    AddFiles(1);
    std::set<int> setFilled;
    for (const int nCommand : kAllCommands) {
        setFilled.insert(nCommand);
    }
    // With one file every command is enabled except the run report.
    setFilled.erase(ID_EDIT_SAVE_RUN_REPORT); // no run yet
    EXPECT_EQ(EnabledCommands(), setFilled);

    std::set<int> setDuringRun = setAlways;
    setDuringRun.insert({ID_EDIT_OPEN_FILE_DIRECTORY, ID_EDIT_OPEN_WITH_APP, ID_CONVERT_STOP});
    std::set<int> setSeen;
    // The gate holds the converter mid-file. The zero timer fires while OnStartConvert is still
    // running, waits until the converter is held, samples the enabled set, and then opens the gate
    // so the run ends and OnStartConvert returns.
    m_converter.CloseGate();
    QTimer::singleShot(0, m_pFrame.get(), [&] {
        m_converter.WaitUntilHeld();
        setSeen = EnabledCommands();
        m_converter.OpenGate();
    });
    Panel().OnStartConvert();
    EXPECT_EQ(setSeen, setDuringRun);
    // After the run the report becomes available too.
    setFilled.insert(ID_EDIT_SAVE_RUN_REPORT);
    EXPECT_EQ(EnabledCommands(), setFilled);
}

TEST_F(MainFrameTest, MenusShowTheirItemsAndGreyByTheRules)
{
    const QList<QAction*> arrPopups = m_pFrame->menuBar()->actions();
    // The menu bar carries exactly three popups, and File lists each item with its accelerator
    // text after a tab.
    ASSERT_EQ(arrPopups.size(), 3);
    QStringList arrTitles;
    for (const QAction* pPopup : arrPopups) {
        arrTitles.push_back(pPopup->text());
    }
    EXPECT_EQ(arrTitles, (QStringList{"&File", "&Edit", "&Help"}));

    QMenu* pFile = arrPopups[0]->menu();
    QStringList arrFileItems;
    for (const QAction* pAction : pFile->actions()) {
        arrFileItems.push_back(pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
    }
    EXPECT_EQ(arrFileItems,
              (QStringList{"&Open File...\tCtrl+O", "Import &Directory...\tCtrl+D", "-", "E&xit\tAlt+F4"}));

    QMenu* pEdit = arrPopups[1]->menu();
    // Raising aboutToShow makes the Edit menu refresh its items' enabled state as when it opens.
    // With an empty list, every Edit item must then be grey.
    QMetaObject::invokeMethod(pEdit, "aboutToShow");
    QStringList arrEnabled;
    for (const QAction* pAction : pEdit->actions()) {
        if (!pAction->isSeparator() && pAction->isEnabled()) {
            arrEnabled.push_back(pAction->text());
        }
    }
    EXPECT_TRUE(arrEnabled.isEmpty()) << arrEnabled.join(", ").toStdString();
    // This counts 12 items and 4 separators, as the next test lists them.
    EXPECT_EQ(pEdit->actions().size(), 16);

    QMenu* pHelp = arrPopups[2]->menu();
    EXPECT_EQ(pHelp->actions().first()->text(), "&Manual\tF1");
    EXPECT_EQ(pHelp->actions().last()->text(), "&About Quillon...");
}

// Long because it spells out every menu item and accelerator, one line each.
TEST_F(MainFrameTest, MenuItemsAndAcceleratorsCarryTheirCommands)
{
    // Flattens the menus into one list. Each title is followed by a colon, each item shows as its
    // command id from the action's data plus its text, and each separator as a dash.
    QStringList arrItems;
    for (const QAction* pPopup : m_pFrame->menuBar()->actions()) {
        arrItems.push_back(pPopup->text() + ":");
        for (const QAction* pAction : pPopup->menu()->actions()) {
            arrItems.push_back(pAction->isSeparator()
                                   ? QStringLiteral("-")
                                   : QString::number(pAction->data().toInt()) + " " + pAction->text());
        }
    }
    // Putting ids beside texts makes a swapped id or label show up. Remove Selected is listed
    // before Remove All.
    EXPECT_EQ(arrItems, (QStringList{"&File:",
                                     "32770 &Open File...\tCtrl+O",
                                     "32771 Import &Directory...\tCtrl+D",
                                     "-",
                                     "57665 E&xit\tAlt+F4",
                                     "&Edit:",
                                     "32773 Open File Directory\tCtrl+E",
                                     "32774 Open with Associated App\tCtrl+W",
                                     "-",
                                     "32776 Remove Selected\tDel",
                                     "32775 Remove All\tCtrl+Del",
                                     "-",
                                     "32777 Select Current Item\tSpace",
                                     "57642 Select All Items\tCtrl+A",
                                     "32778 Clear All Selected\tCtrl+X",
                                     "32779 Invert Select\tCtrl+I",
                                     "32783 Tick Failed Items",
                                     "-",
                                     "32781 Start Convert\tF5",
                                     "32782 Stop Convert\tShift+F5",
                                     "-",
                                     "32784 Save Run Report...",
                                     "&Help:",
                                     "32861 &Manual\tF1",
                                     "32862 &Show Tip of the Day...",
                                     "-",
                                     "32865 &Tell to Friend via E-mail...",
                                     "32866 &Check New Version...",
                                     "32867 &Visit the Brackwater Website...",
                                     "-",
                                     "57664 &About Quillon..."}));

    // Each window action carries exactly one shortcut in window context, so it fires from either
    // pane. Keyed by shortcut text, a duplicate shortcut would overwrite an entry and fail the
    // comparison.
    std::map<QString, int> mapAccelerators;
    for (const QAction* pAction : m_pFrame->actions()) {
        EXPECT_EQ(pAction->shortcuts().size(), 1);
        EXPECT_EQ(pAction->shortcutContext(), Qt::WindowShortcut);
        mapAccelerators[pAction->shortcut().toString()] = pAction->data().toInt();
    }
    const std::map<QString, int> mapExpected = {{"Ctrl+A", ID_EDIT_SELECT_ALL},
                                                {"Ctrl+D", ID_FILE_IMPORT_DIRECTORY},
                                                {"Ctrl+E", ID_EDIT_OPEN_FILE_DIRECTORY},
                                                {"Ctrl+I", ID_EDIT_INVERT_SELECT},
                                                {"Ctrl+O", ID_FILE_OPEN_FILES},
                                                {"Ctrl+W", ID_EDIT_OPEN_WITH_APP},
                                                {"Ctrl+X", ID_EDIT_CLEAR_SELECTED},
                                                {"Del", ID_EDIT_REMOVE_SELECTED},
                                                {"Ctrl+Del", ID_EDIT_REMOVE_ALL},
                                                {"F5", ID_CONVERT_START},
                                                {"Shift+F5", ID_CONVERT_STOP},
                                                {"Space", ID_EDIT_SELECT_CURRENT},
                                                {"F1", ID_HELP_MANUAL}};
    EXPECT_EQ(mapAccelerators, mapExpected);
    // 13 actions, one per entry of the map, so no shortcut sits on an action outside it.
    EXPECT_EQ(m_pFrame->actions().size(), 13);
}

TEST_F(MainFrameTest, AcceleratorsFollowTheRulesAndRestDuringARun)
{
    m_pFrame->RightView().setFocusPolicy(Qt::StrongFocus);
    m_pFrame->RightView().setFocus();
    // F5 on an empty list leaves the status text unchanged, while Ctrl+O from the same view
    // reaches the open-file request.
    QTest::keyClick(&m_pFrame->RightView(), Qt::Key_F5);
    EXPECT_EQ(Panel().Status().text(), "Waiting for Converting") << "Start is disabled on an empty list";
    QTest::keyClick(&m_pFrame->RightView(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.m_nOpenFileRequests, 1);

    AddFiles(2);
    // Shift+F5 is no panel key: from the list it reaches Stop through the window.
    Panel().FileList().setFocus();
    // Stop is enabled with files listed even without a run, and it sets the stopped status.
    QTest::keyClick(&Panel().FileList(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(Panel().Status().text(), "Convert Stopped");

    m_converter.CloseGate();
    int nOpenRequestsDuringRun = -1;
    // This runs while the F5 run below is held. Neither Ctrl+O nor Shift+F5 may act then, which
    // the zero count and the finished status check.
    QTimer::singleShot(0, m_pFrame.get(), [&] {
        m_converter.WaitUntilHeld();
        QTest::keyClick(&m_pFrame->RightView(), Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(&m_pFrame->RightView(), Qt::Key_F5, Qt::ShiftModifier);
        nOpenRequestsDuringRun = m_dialogs.m_nOpenFileRequests;
        m_converter.OpenGate();
    });
    QTest::keyClick(&m_pFrame->RightView(), Qt::Key_F5);
    EXPECT_EQ(nOpenRequestsDuringRun, 0);
    EXPECT_EQ(Panel().Status().text(), "Convert Finished") << "Shift+F5 did nothing during the run";
}

// Drags the bar between the panes to nX in the splitter's coordinates.
void DragBar(QSplitter& splitter, int nX)
{
    // handle(1) is the bar between the splitter's first and second widgets; a QSplitter never
    // shows handle 0.
    QSplitterHandle* pHandle = splitter.handle(1);
    const QPoint ptGrab = pHandle->rect().center();
    QTest::mousePress(pHandle, Qt::LeftButton, {}, ptGrab);
    // Mouse positions are in the handle's coordinates, so subtracting the handle's x moves the bar
    // to nX in splitter coordinates.
    QTest::mouseMove(pHandle, QPoint(nX - pHandle->x(), ptGrab.y()));
    QTest::mouseRelease(pHandle, Qt::LeftButton, {}, QPoint(nX - pHandle->x(), ptGrab.y()));
}

TEST_F(MainFrameTest, PanesAndMinimumSize)
{
    // The window's minimum size is fixed at 640 by 565.
    EXPECT_EQ(m_pFrame->minimumSize(), QSize(640, 565));
    CPaneSplitter& splitter = m_pFrame->Splitter();
    EXPECT_EQ(splitter.sizes().last(), m_pFrame->RightView().sizeHint().width())
        << "the options start as wide as they ask";
    EXPECT_EQ(m_pFrame->GetOptionsWidth(), splitter.sizes().last());
    DragBar(splitter, 100);
    // Dragging the bar to 100 stops at 400, the left pane's minimum.
    EXPECT_EQ(splitter.sizes().first(), 400) << "the left pane stops at 400 pixels";
    // Dragging past the right edge collapses the options pane to zero.
    DragBar(splitter, splitter.width() + 50);
    EXPECT_EQ(splitter.sizes().last(), 0) << "the right pane may shrink to nothing";
    // The panel fills the splitter's first widget from its origin.
    EXPECT_EQ(Panel().geometry(), QRect(QPoint(0, 0), splitter.widget(0)->size()));
}

// Resizes the window and waits until its panes have their new widths.
void ResizeFrame(CMainFrame& frame, int nWidth, int nHeight)
{
    frame.resize(nWidth, nHeight);
    // Layout follows the resize later, so the wait lasts until the splitter spans the window's
    // full width.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.Splitter().width() == frame.width(); }));
}

// From the start size up, the file list takes every pixel the window gains; the options keep theirs.
TEST_F(MainFrameTest, AWiderWindowWidensTheListNotTheOptions)
{
    CPaneSplitter& splitter = m_pFrame->Splitter();
    ResizeFrame(*m_pFrame, CMainFrame::kStartWidth, CMainFrame::kStartHeight);
    const int nOptions = m_pFrame->RightView().width();
    ASSERT_GT(nOptions, 0);
    for (const QSize szWindow : {QSize(1270, 900), QSize(1600, 900), QSize(CMainFrame::kStartWidth, 680)}) {
        SCOPED_TRACE(szWindow.width());
        ResizeFrame(*m_pFrame, szWindow.width(), szWindow.height());
        EXPECT_EQ(m_pFrame->RightView().width(), nOptions);
        // At 1600 wide, for example, the panel gets 1600 minus the handle width minus the options
        // width measured at the start size.
        EXPECT_EQ(Panel().width(), szWindow.width() - splitter.handleWidth() - nOptions);
    }

    // A split the user dragged is kept the same way.
    DragBar(splitter, splitter.width() - 420);
    const int nDragged = m_pFrame->GetOptionsWidth();
    EXPECT_NEAR(nDragged, 420 - splitter.handleWidth(), splitter.handleWidth());
    ResizeFrame(*m_pFrame, 1400, 900);
    EXPECT_EQ(m_pFrame->GetOptionsWidth(), nDragged);
}

// Every option name shows whole at the size the program starts with, headings in bold.
TEST_F(MainFrameTest, OptionNamesAreWholeAtTheStartSize)
{
    ResizeFrame(*m_pFrame, CMainFrame::kStartWidth, CMainFrame::kStartHeight);
    COptionTree& tree = m_pFrame->RightView().Tree();
    // Option items are numbered from 1 to kItemCount. Category headings are measured in the bold
    // font they are drawn with, and each label's rect must be at least as wide as its text.
    for (int nItem = 1; nItem <= kItemCount; ++nItem) {
        const COptionItem& item = *tree.FindItem(nItem);
        QFont font = tree.font();
        font.setBold(item.IsCategory());
        EXPECT_GE(tree.GetLabelRect(item).width(), QFontMetricsF(font).horizontalAdvance(item.GetLabel()))
            << item.GetLabel().toStdString();
    }
}

// Closing the window during a held run must emit closed once and hide the frame. No file may count
// as converted and no message may be shown.
TEST_F(MainFrameTest, ClosingStopsTheRunAndEndsItsFile)
{
    AddFiles(2);
    QSignalSpy closed(m_pFrame.get(), &CMainFrame::closed);
    m_converter.CloseGate();
    // The close happens inside the held run, while OnStartConvert is still waiting on the gate.
    QTimer::singleShot(0, m_pFrame.get(), [&] {
        m_converter.WaitUntilHeld();
        m_pFrame->close();
    });
    Panel().OnStartConvert();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(m_pFrame->isVisible());
    EXPECT_TRUE(m_converter.ConvertedFiles().empty());
    EXPECT_TRUE(m_messages.Messages().empty());
}

} // namespace
} // namespace quillon
