// The conversion panel's layout, buttons, keys, columns and context menu.
#include "ui/panel/ConvertPanelFixture.h"

#include <numeric>

namespace quillon {
namespace {

using test::ConvertPanelTest;

// The list takes the upper half and the summary the lower, each above its row of 32-pixel buttons;
// the status area fills the rest of the lower row. Every size follows the panel's.
TEST_F(ConvertPanelTest, LayoutFollowsThePanelsSize)
{
    // The rows and gaps take 8 + 64 + 24 = 96 pixels. For a 480 x 400 panel each pane is (400 -
    // 96) / 2 = 152 high; the upper buttons sit at y 160, the summary at 200 and the lower buttons
    // at 360.
    const int kRowsAndGaps = 8 + 2 * 32 + 3 * 8; // bottom margin, two button rows, three gaps
    for (const QSize szPanel : {QSize(480, 400), QSize(900, 700), QSize(300, 250)}) {
        SCOPED_TRACE(testing::Message() << szPanel.width() << " x " << szPanel.height());
        m_pPanel->resize(szPanel);
        const int nWidth = szPanel.width();
        // The division truncates: at a height of 250 each pane is (250 - 96) / 2 = 77 pixels high.
        const int nPaneHeight = (szPanel.height() - kRowsAndGaps) / 2;
        EXPECT_EQ(m_pPanel->FileList().geometry(), QRect(0, 0, nWidth, nPaneHeight));
        const int nUpperRow = nPaneHeight + 8;
        const int arrUpperRow[] = {ID_FILE_OPEN_FILES, ID_FILE_IMPORT_DIRECTORY, ID_EDIT_REMOVE_SELECTED,
                                   ID_EDIT_CLEAR_SELECTED};
        // The upper buttons are 32 pixels wide, with a pitch of 52 pixels from x 5, so they sit at
        // x 5, 57, 109 and 161.
        for (int nButton = 0; nButton < 4; ++nButton) {
            EXPECT_EQ(m_pPanel->Button(arrUpperRow[nButton])->geometry(),
                      QRect(5 + 52 * nButton, nUpperRow, 32, 32))
                << nButton;
        }
        EXPECT_EQ(m_pPanel->Summary().geometry(), QRect(0, nUpperRow + 40, nWidth, nPaneHeight));
        // The lower row sits 40 pixels above the bottom edge: the 8-pixel margin plus the 32-pixel
        // button height.
        const int nLowerRow = szPanel.height() - 8 - 32;
        EXPECT_EQ(m_pPanel->Button(ID_CONVERT_START)->geometry(), QRect(5, nLowerRow, 32, 32));
        EXPECT_EQ(m_pPanel->Button(ID_CONVERT_STOP)->geometry(), QRect(57, nLowerRow, 32, 32));
        // The status area begins 8 pixels after the Stop button (57 + 32 + 8 = 97) and ends 8
        // pixels short of the right edge; at a width of 480 it is 375 pixels wide.
        EXPECT_EQ(m_pPanel->StatusArea().geometry(), QRect(97, nLowerRow, nWidth - 8 - 97, 32));
        // The status label's geometry is in the status area's own coordinates, so filling the area
        // means starting at (0, 0).
        EXPECT_EQ(m_pPanel->Status().geometry(), QRect(QPoint(0, 0), m_pPanel->StatusArea().size()))
            << "before a run the status text has the area to itself";
    }
    // These checks come after the loop, which shows the texts and the alignment survive every
    // resize.
    EXPECT_EQ(m_pPanel->Status().text(), "Waiting for Converting");
    EXPECT_EQ(m_pPanel->Status().alignment(), Qt::AlignCenter);
    EXPECT_EQ(m_pPanel->Button(ID_CONVERT_STOP)->TooltipText(), "Stop Convert (Shift+F5)");
}

TEST_F(ConvertPanelTest, ButtonsShowTheirIconsAndTooltipsAndRunTheirCommands)
{
    const struct {
        int nCommand;
        int nIcon;
        const char* szTooltip;
    } arrButtons[] = {
        {ID_FILE_OPEN_FILES, IDI_OPEN_FILE, "Open File (Ctrl+O)"},
        {ID_FILE_IMPORT_DIRECTORY, IDI_IMPORT_DIRECTORY, "Import Directory (Ctrl+D)"},
        {ID_EDIT_REMOVE_SELECTED, IDI_REMOVE_SELECTED, "Remove Current Selected Item (Del)"},
        {ID_EDIT_CLEAR_SELECTED, IDI_CLEAR_ALL_SELECTED, "Clear All Selected (Ctrl+X)"},
        {ID_CONVERT_START, IDI_START_CONVERT, "Start Convert (F5)"},
        {ID_CONVERT_STOP, IDI_STOP_CONVERT, "Stop Convert (Shift+F5)"},
    };
    for (const auto& button : arrButtons) {
        const CIconButton* pButton = m_pPanel->Button(button.nCommand);
        ASSERT_NE(pButton, nullptr) << button.nCommand;
        // The expected icons come from a fresh button given the same icon id, so the test compares
        // against what SetButtonIcon builds, not against stored images.
        CIconButton expected;
        ASSERT_TRUE(expected.SetButtonIcon(button.nIcon, true));
        EXPECT_EQ(pButton->NormalIcon(), expected.NormalIcon()) << button.nCommand;
        EXPECT_EQ(pButton->DisabledIcon(), expected.DisabledIcon()) << button.nCommand;
        EXPECT_EQ(pButton->TooltipText(), button.szTooltip);
    }
    // Select All is reachable by key and menu only; it has no button.
    EXPECT_EQ(m_pPanel->Button(ID_EDIT_SELECT_ALL), nullptr);

    // AddFiles goes through Open File once, which is why the request count reaches 2 after the
    // button click below.
    AddFiles({"a.pdf", "b.pdf"});
    SelectOnly(0);
    m_pPanel->FileCommands().OnClearAllSelected();
    // With no files to return, the dialog acts as cancelled, so the click adds nothing.
    m_dialogs.m_arrOpenFiles.reset();
    QTest::mouseClick(m_pPanel->Button(ID_FILE_OPEN_FILES), Qt::LeftButton);
    EXPECT_EQ(m_dialogs.m_nOpenFileRequests, 2);
    QTest::mouseClick(m_pPanel->Button(ID_FILE_IMPORT_DIRECTORY), Qt::LeftButton);
    EXPECT_EQ(m_dialogs.m_nFolderRequests, 1);
    m_pPanel->FileCommands().OnSelectAllItems();
    QTest::mouseClick(m_pPanel->Button(ID_EDIT_CLEAR_SELECTED), Qt::LeftButton);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 0}));
    // Stop sets its status text even when no run is going.
    QTest::mouseClick(m_pPanel->Button(ID_CONVERT_STOP), Qt::LeftButton);
    EXPECT_EQ(m_pPanel->Status().text(), "Convert Stopped");
    QTest::mouseClick(m_pPanel->Button(ID_CONVERT_START), Qt::LeftButton);
    EXPECT_EQ(m_pPanel->Status().text(), "Converting.....") << "nothing ticked: the run ends at once";
    SelectOnly(0);
    QTest::mouseClick(m_pPanel->Button(ID_EDIT_REMOVE_SELECTED), Qt::LeftButton);
    EXPECT_EQ(RowNames(), QStringList{"b.pdf"});
}

TEST_F(ConvertPanelTest, PanelKeysRunTheirCommands)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    CCheckListCtrl& list = m_pPanel->FileList();
    list.setFocus();
    SelectOnly(1);

    // The request count stays at the 1 made by AddFiles.
    QTest::keyClick(&list, Qt::Key_O);
    EXPECT_EQ(m_dialogs.m_nOpenFileRequests, 1) << "O alone is no command";
    // The dialog returns nothing, so Ctrl+O only counts a request.
    m_dialogs.m_arrOpenFiles.reset();
    QTest::keyClick(&list, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.m_nOpenFileRequests, 2);
    QTest::keyClick(&list, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.m_nFolderRequests, 1);

    QTest::keyClick(&list, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 0}));
    SelectOnly(1);
    // The key is sent to the summary pane, not the list, and it still toggles the current row.
    QTest::keyClick(&m_pPanel->Summary(), Qt::Key_Space);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0})) << "Space in the summary pane toggles the current row";
    QTest::keyClick(&list, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 1}));
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Checks(), (std::vector<int>{1, 1, 1}));

    SelectOnly(0);
    QTest::keyClick(&list, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_W, Qt::ControlModifier);
    const QString strA = m_dir.filePath("a.pdf");
    // The fake shell records each call. Ctrl+E explores the file's folder, given with a trailing
    // slash, and Ctrl+W opens the file itself.
    EXPECT_EQ(m_shell.Calls(), (QStringList{"explore:" + m_dir.path() + "/", "open:" + strA}));

    QTest::keyClick(&list, Qt::Key_Escape);
    QTest::keyClick(&list, Qt::Key_Return);
    // Neither Escape nor Return closes the panel.
    EXPECT_TRUE(m_pPanel->isVisible());

    SelectOnly(0);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(RowNames(), (QStringList{"b.pdf", "c.pdf"}));
    // Ctrl+Del removes every row, ticked or not.
    QTest::keyClick(&list, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(list.GetRowCount(), 0);
}

TEST_F(ConvertPanelTest, CtrlAInTheListTicksEveryRowAndKeepsTheHighlight)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    // Every tick is cleared first, so what Ctrl+A does can be seen.
    m_pPanel->FileCommands().OnClearAllSelected();
    CCheckListCtrl& list = m_pPanel->FileList();
    list.setFocus();
    SelectOnly(1);
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Checks(), (std::vector<int>{1, 1, 1}));
    // Ctrl+A changes the ticks but not the selection: exactly one row, row 1, stays highlighted.
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list.GetCurrentRow(), 1);
    // So Del that follows removes the one highlighted row, not the list.
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(RowNames(), (QStringList{"a.pdf", "c.pdf"}));
}

TEST_F(ConvertPanelTest, TabMovesBetweenThePanelsControlsInTheirOrder)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    m_pPanel->activateWindow();
    // Focus only moves between widgets in an active window, so the test stops here if the window
    // never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pPanel.get()));
    CCheckListCtrl& list = m_pPanel->FileList();
    list.setFocus(Qt::MouseFocusReason);
    SelectOnly(1);
    // The current cell is set so the end of the test can show that Tab never moved it.
    list.setCurrentIndex(list.model()->index(1, 1));
    const QWidget* arrOrder[] = {&list,
                                 m_pPanel->Button(ID_FILE_OPEN_FILES),
                                 m_pPanel->Button(ID_FILE_IMPORT_DIRECTORY),
                                 m_pPanel->Button(ID_EDIT_REMOVE_SELECTED),
                                 m_pPanel->Button(ID_EDIT_CLEAR_SELECTED),
                                 &m_pPanel->Summary(),
                                 m_pPanel->Button(ID_CONVERT_START),
                                 m_pPanel->Button(ID_CONVERT_STOP)};
    // The walk starts at index 1 because the list already has the focus. Each Tab is sent to
    // whichever widget holds the focus at that moment.
    for (std::size_t i = 1; i < std::size(arrOrder); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), arrOrder[i]) << "Tab number " << i;
    }
    // Shift+Tab walks the same order backwards, from the Stop button to the list, checking
    // arrOrder[i - 1] at each step.
    for (std::size_t i = std::size(arrOrder) - 1; i > 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), arrOrder[i - 1]) << "Shift+Tab number " << i;
    }
    EXPECT_EQ(list.GetCurrentRow(), 1);
    EXPECT_EQ(list.currentIndex(), list.model()->index(1, 1)) << "Tab walks no cells";
}

TEST_F(ConvertPanelTest, ColumnsFitTheEmptyListAndShowTheWholeDate)
{
    CCheckListCtrl& list = m_pPanel->FileList();
    // The viewport's width leaves out the frame, and that is the width the columns must fill.
    const int nWidth = list.viewport()->width();
    int nTotal = 0;
    // Before a run the list has four columns: the check box, File Name, File Size and Creation
    // Date.
    for (int nColumn = 0; nColumn < 4; ++nColumn) {
        nTotal += list.columnWidth(nColumn);
    }
    EXPECT_EQ(nTotal, nWidth) << "File Name takes the rest";
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());

    AddFiles({"a.pdf"});
    // The date column is at least as wide as its first cell asks for, so no part of the date is
    // cut off.
    EXPECT_GE(list.columnWidth(3), list.sizeHintForIndex(list.model()->index(0, 3)).width())
        << list.CellText(0, 3).toStdString();
}

TEST_F(ConvertPanelTest, ColumnsMakeRoomForTheVerticalScrollBar)
{
    CCheckListCtrl& list = m_pPanel->FileList();
    const auto fnTotal = [&list] {
        int nTotal = 0;
        for (int nColumn = 0; nColumn < list.GetColumnCount(); ++nColumn) {
            nTotal += list.columnWidth(nColumn);
        }
        return nTotal;
    };
    // The total with no vertical bar is kept, to be compared after the bar has gone again.
    const int nEmptyTotal = fnTotal();
    QStringList arrNames;
    // Thirty rows are more than the list's height can show, which brings up the vertical bar.
    for (int i = 0; i < 30; ++i) {
        arrNames.push_back(QStringLiteral("file%1.pdf").arg(i));
    }
    const struct {
        const char* szStep;
        std::function<void()> fnStep;
        bool bVerticalBar;
    } arrSteps[] = {
        {"many rows", [&] { AddFiles(arrNames); }, true},
        {"a run adds the Result column", [&] { m_pPanel->OnStartConvert(); }, true},
        {"an empty list", [&] { m_pPanel->FileCommands().OnRemoveAll(); }, false},
    };
    for (const auto& step : arrSteps) {
        step.fnStep();
        // The view lays its rows out once events are served.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return list.verticalScrollBar()->isVisible() == step.bVerticalBar;
        })) << step.szStep;
        // One more pass lets the columns refit after the bar appears or goes.
        QApplication::processEvents();
        EXPECT_FALSE(list.horizontalScrollBar()->isVisible()) << step.szStep;
        // With the bar shown the columns may use less than the viewport, but never more, so no
        // horizontal bar is needed.
        EXPECT_LE(fnTotal(), list.viewport()->width()) << step.szStep;
    }
    EXPECT_EQ(fnTotal(), nEmptyTotal) << "the room comes back when the bar goes";
}

// File Name takes the width the other columns leave, at every width of the list; in a list of 900
// pixels, with the Result column, such a name and a converted file's words show whole.
TEST_F(ConvertPanelTest, FileNameTakesTheWidthTheOtherColumnsLeave)
{
    AddFiles({"annual-report-2025-final.pdf"});
    CCheckListCtrl& list = m_pPanel->FileList();
    const auto fnWidths = [&list] {
        std::vector<int> arrWidths;
        for (int nColumn = 0; nColumn < list.GetColumnCount(); ++nColumn) {
            arrWidths.push_back(list.columnWidth(nColumn));
        }
        return arrWidths;
    };
    // The columns fill the view when their widths add up to exactly the viewport's width and no
    // horizontal bar shows.
    const auto fnFillsTheView = [&] {
        const std::vector<int> arrWidths = fnWidths();
        return std::accumulate(arrWidths.begin(), arrWidths.end(), 0) == list.viewport()->width() &&
               !list.horizontalScrollBar()->isVisible();
    };
    // A column shows its cell whole when it is at least as wide as row 0's cell asks for.
    const auto fnShowsWhole = [&list](int nColumn) {
        return list.columnWidth(nColumn) >= list.sizeHintForIndex(list.model()->index(0, nColumn)).width();
    };
    m_pPanel->resize(900, 400);
    // Events are served so the resize reaches the list before its widths are read.
    QApplication::processEvents();
    EXPECT_TRUE(fnFillsTheView());
    // The run adds the Result column, which the report below then fills.
    m_pPanel->OnStartConvert();
    SFileReport report;
    report.strInput = m_dir.filePath("annual-report-2025-final.pdf").toStdString();
    // A report that carries only a page count shows as "Converted, 12 pages".
    report.nPages = 12;
    m_pPanel->Host().OnFileReported(0, report);
    ASSERT_EQ(list.CellText(0, 4), "Converted, 12 pages");
    QApplication::processEvents();
    EXPECT_TRUE(fnFillsTheView());
    // Columns 1 to 4 are File Name, File Size, Creation Date and Result.
    for (int nColumn = 1; nColumn <= 4; ++nColumn) {
        EXPECT_TRUE(fnShowsWhole(nColumn)) << list.CellText(0, nColumn).toStdString();
    }

    // Every change of the list's width goes to File Name.
    const std::vector<int> arrAt900 = fnWidths();
    for (const int nPanelWidth : {1270, 700, 900}) {
        m_pPanel->resize(nPanelWidth, 400);
        QApplication::processEvents();
        std::vector<int> arrExpected = arrAt900;
        // Only File Name changes. At 1270 it is 370 pixels wider than at 900, and at 700 it is 200
        // pixels narrower.
        arrExpected[1] += nPanelWidth - 900;
        EXPECT_EQ(fnWidths(), arrExpected) << nPanelWidth;
        EXPECT_TRUE(fnFillsTheView()) << nPanelWidth;
    }
    // A border the user drags stays where it is put; the next width change fills the view again.
    list.horizontalHeader()->resizeSection(4, arrAt900[4] + 40);
    EXPECT_EQ(list.columnWidth(1), arrAt900[1]);
    m_pPanel->resize(1000, 400);
    QApplication::processEvents();
    // After the next resize the dragged width stays and File Name takes up the difference, so the
    // view is filled again.
    EXPECT_EQ(list.columnWidth(4), arrAt900[4] + 40);
    EXPECT_TRUE(fnFillsTheView());
}

TEST_F(ConvertPanelTest, CtrlAInTheSummarySelectsItsTextOnly)
{
    AddFiles({"a.pdf"});
    m_pPanel->FileCommands().OnClearAllSelected();
    m_pPanel->Summary().setPlainText(QStringLiteral("summary text"));
    m_pPanel->Summary().setFocus();
    QTest::keyClick(&m_pPanel->Summary(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_pPanel->Summary().textCursor().selectedText(), "summary text");
    // The row's tick stays cleared: Ctrl+A acts on the summary's text and not on the list.
    EXPECT_EQ(Checks(), (std::vector<int>{0}));
}

TEST_F(ConvertPanelTest, F5InTheListStartsARunEvenWithNothingTicked)
{
    AddFiles({"a.pdf"});
    m_pPanel->FileCommands().OnClearAllSelected();
    m_pPanel->FileList().setFocus();
    QTest::keyClick(&m_pPanel->FileList(), Qt::Key_F5);
    // With nothing ticked, the run is started, but it is given no files.
    EXPECT_TRUE(m_pPanel->RunFiles().empty());
    EXPECT_EQ(m_pPanel->Status().text(), "Converting.....");
    // The buttons a run locks are enabled again at once, because the empty run has already ended.
    EXPECT_TRUE(LockedButtonsEnabled(true));
    EXPECT_FALSE(m_pPanel->IsConverting());
    EXPECT_TRUE(m_converter.ConvertedFiles().empty());
}

TEST_F(ConvertPanelTest, ContextMenuHighlightsAndGreys)
{
    // On an empty list no context menu is built, and the call returns null.
    EXPECT_EQ(m_pPanel->PrepareContextMenu(m_pPanel->mapToGlobal(QPoint(100, 50))), nullptr);

    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    CCheckListCtrl& list = m_pPanel->FileList();
    const QRect rcRow1 = list.visualRect(list.model()->index(1, 1));
    std::unique_ptr<QMenu> pMenu =
        m_pPanel->PrepareContextMenu(list.viewport()->mapToGlobal(rcRow1.center()));
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(list.GetCurrentRow(), 1);
    QStringList arrTexts;
    for (const QAction* pAction : pMenu->actions()) {
        // Separators are recorded as "-" so the whole menu can be compared as one list.
        arrTexts.push_back(pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
        // Before a run there is no report to save.
        EXPECT_EQ(pAction->isSeparator() || pAction->isEnabled(),
                  pAction->data().toInt() != ID_EDIT_SAVE_RUN_REPORT)
            << pAction->text().toStdString();
    }
    EXPECT_EQ(
        arrTexts,
        (QStringList{"Open File\tCtrl+O", "Import Directory\tCtrl+D", "-", "Open File Directory\tCtrl+E",
                     "Open with Associated App\tCtrl+W", "-", "Remove Selected\tDel", "Remove All\tCtrl+Del",
                     "-", "Select Current Item\tSpace", "Select All Items\tCtrl+A",
                     "Clear All Selected\tCtrl+X", "Invert Select\tCtrl+I", "Tick Failed Items", "-",
                     "Start Convert\tF5", "Stop Convert\tShift+F5", "-", "Save Run Report..."}));

    // Below the last row every row is highlighted, so Remove Selected takes the first.
    pMenu =
        m_pPanel->PrepareContextMenu(list.viewport()->mapToGlobal(QPoint(10, list.viewport()->height() - 2)));
    // Opening the menu below the last row highlights all three rows.
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 3);
    m_pPanel->FileCommands().OnRemoveSelected();
    EXPECT_EQ(RowNames(), (QStringList{"b.pdf", "c.pdf"}));

    // The closed gate holds the fake converter in the middle of the run. The callback reads the
    // menu while the panel is converting and then opens the gate so the run can end.
    m_converter.CloseGate();
    QStringList arrEnabledDuringRun;
    DuringRun([&] {
        pMenu = m_pPanel->PrepareContextMenu(list.viewport()->mapToGlobal(QPoint(10, 5)));
        for (const QAction* pAction : pMenu->actions()) {
            if (!pAction->isSeparator() && pAction->isEnabled()) {
                arrEnabledDuringRun.push_back(pAction->text());
            }
        }
        m_converter.OpenGate();
    });
    m_pPanel->OnStartConvert();
    // During a run only the two shell items and Stop Convert stay enabled.
    EXPECT_EQ(arrEnabledDuringRun,
              (QStringList{"Open File Directory\tCtrl+E", "Open with Associated App\tCtrl+W",
                           "Stop Convert\tShift+F5"}));
}

} // namespace
} // namespace quillon
