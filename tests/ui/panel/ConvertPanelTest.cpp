// The conversion panel on the offscreen platform: layout, the file list's commands, the
// panel's keys, the context menu and a run, with recorders in place of dialogs, message
// boxes, the shell and the PDF engine.
#include "ui/panel/ConvertPanel.h"

#include "res/resource.h"
#include "ui/support/GatedConverter.h"
#include "ui/support/RecordingDialogs.h"
#include "ui/support/RecordingMessageBox.h"
#include "ui/support/RecordingShell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace quillon {
namespace {

using test::CGatedConverter;
using test::CRecordingDialogs;
using test::CRecordingMessageBox;
using test::CRecordingShell;

const int kLockedButtons[] = {ID_CONVERT_START, ID_EDIT_CLEAR_SELECTED, ID_FILE_IMPORT_DIRECTORY,
                              ID_FILE_OPEN_FILES, ID_EDIT_REMOVE_SELECTED};

class ConvertPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_pPanel = std::make_unique<CConvertPanel>(SUiServices{m_messages, m_shell, m_dialogs}, m_options,
                                                   SRunEngine{m_lanes, [this](const std::string& path) {
                                                                  m_arrFactsAsked.push_back(path);
                                                                  return m_facts;
                                                              }});
        m_pPanel->resize(480, 400);
        m_pPanel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPanel.get()));
    }

    // A file of nBytes bytes in the temporary folder; returns its full path.
    QString MakeFile(const QString& strName, qint64 nBytes = 10)
    {
        const QString strPath = m_dir.filePath(strName);
        QDir().mkpath(QFileInfo(strPath).path());
        QFile file(strPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(nBytes);
        return strPath;
    }

    // Adds the files as Open File does.
    void AddFiles(const QStringList& arrNames)
    {
        QStringList arrPaths;
        for (const QString& strName : arrNames) {
            arrPaths.push_back(MakeFile(strName));
        }
        m_dialogs.m_arrOpenFiles = arrPaths;
        m_pPanel->FileCommands().OnOpenFile();
    }

    // Highlights only nRow, whatever modifier keys an earlier simulated key left behind.
    void SelectOnly(int nRow)
    {
        CCheckListCtrl& list = m_pPanel->FileList();
        list.selectionModel()->select(list.model()->index(nRow, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    QStringList RowNames() const
    {
        QStringList arrNames;
        for (int nRow = 0; nRow < m_pPanel->FileList().GetRowCount(); ++nRow) {
            arrNames.push_back(m_pPanel->FileList().CellText(nRow, 1));
        }
        return arrNames;
    }

    std::vector<int> Checks() const
    {
        std::vector<int> arrChecks;
        for (int nRow = 0; nRow < m_pPanel->FileList().GetRowCount(); ++nRow) {
            arrChecks.push_back(m_pPanel->FileList().GetRowCheck(nRow));
        }
        return arrChecks;
    }

    bool LockedButtonsEnabled(bool bEnabled) const
    {
        for (const int nCommand : kLockedButtons) {
            if (m_pPanel->Button(nCommand)->isEnabled() != bEnabled) {
                return false;
            }
        }
        return true;
    }

    // Runs fn inside the run's own event loop, once the worker holds its first file.
    void DuringRun(std::function<void()> fn)
    {
        QTimer::singleShot(0, m_pPanel.get(), [this, fn = std::move(fn)] {
            m_converter.WaitUntilHeld();
            fn();
        });
    }

    QTemporaryDir m_dir;
    CRecordingMessageBox m_messages;
    CRecordingShell m_shell;
    CRecordingDialogs m_dialogs;
    CGatedConverter m_converter;
    CConverterLanes m_lanes{m_converter};
    ConversionOptions m_options;
    SDocumentFacts m_facts; // what every document reads as
    std::vector<std::string> m_arrFactsAsked;
    std::unique_ptr<CConvertPanel> m_pPanel;
};

TEST_F(ConvertPanelTest, LayoutOfA400PixelHighPanel)
{
    EXPECT_EQ(m_pPanel->FileList().geometry(), QRect(0, 0, 480, 156));
    EXPECT_EQ(m_pPanel->Button(ID_FILE_OPEN_FILES)->geometry(), QRect(5, 164, 32, 32));
    EXPECT_EQ(m_pPanel->Button(ID_FILE_IMPORT_DIRECTORY)->geometry(), QRect(57, 164, 32, 32));
    EXPECT_EQ(m_pPanel->Button(ID_EDIT_REMOVE_SELECTED)->geometry(), QRect(109, 164, 32, 32));
    EXPECT_EQ(m_pPanel->Button(ID_EDIT_CLEAR_SELECTED)->geometry(), QRect(161, 164, 32, 32));
    EXPECT_EQ(m_pPanel->Summary().geometry(), QRect(0, 204, 480, 148));
    EXPECT_EQ(m_pPanel->Button(ID_CONVERT_START)->geometry(), QRect(5, 360, 32, 32));
    EXPECT_EQ(m_pPanel->Button(ID_CONVERT_STOP)->geometry(), QRect(57, 360, 32, 32));
    EXPECT_EQ(m_pPanel->Status().geometry(), QRect(97, 370, 375, 14));
    EXPECT_EQ(m_pPanel->Status().text(), "Waiting for Converting");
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
        CIconButton expected;
        ASSERT_TRUE(expected.SetButtonIcon(button.nIcon, true));
        EXPECT_EQ(pButton->NormalIcon(), expected.NormalIcon()) << button.nCommand;
        EXPECT_EQ(pButton->DisabledIcon(), expected.DisabledIcon()) << button.nCommand;
        EXPECT_EQ(pButton->TooltipText(), button.szTooltip);
    }
    EXPECT_EQ(m_pPanel->Button(ID_EDIT_SELECT_ALL), nullptr);

    AddFiles({"a.pdf", "b.pdf"});
    SelectOnly(0);
    m_pPanel->FileCommands().OnClearAllSelected();
    m_dialogs.m_arrOpenFiles.reset();
    QTest::mouseClick(m_pPanel->Button(ID_FILE_OPEN_FILES), Qt::LeftButton);
    EXPECT_EQ(m_dialogs.m_nOpenFileRequests, 2);
    QTest::mouseClick(m_pPanel->Button(ID_FILE_IMPORT_DIRECTORY), Qt::LeftButton);
    EXPECT_EQ(m_dialogs.m_nFolderRequests, 1);
    m_pPanel->FileCommands().OnSelectAllItems();
    QTest::mouseClick(m_pPanel->Button(ID_EDIT_CLEAR_SELECTED), Qt::LeftButton);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 0}));
    QTest::mouseClick(m_pPanel->Button(ID_CONVERT_STOP), Qt::LeftButton);
    EXPECT_EQ(m_pPanel->Status().text(), "Convert Stopped");
    QTest::mouseClick(m_pPanel->Button(ID_CONVERT_START), Qt::LeftButton);
    EXPECT_EQ(m_pPanel->Status().text(), "Converting.....") << "nothing ticked: the run ends at once";
    SelectOnly(0);
    QTest::mouseClick(m_pPanel->Button(ID_EDIT_REMOVE_SELECTED), Qt::LeftButton);
    EXPECT_EQ(RowNames(), QStringList{"b.pdf"});
}

TEST_F(ConvertPanelTest, ColumnsAndCellsOfAddedFiles)
{
    const CCheckListCtrl& list = m_pPanel->FileList();
    ASSERT_EQ(list.GetColumnCount(), 4);
    const char* arrHeaders[] = {"", "File Name", "File Size", "Creation Date"};
    // W is the width inside the frame: 5/64, 20/64, 20/64 and the rest less 2.
    const int nWidth = list.viewport()->width();
    ASSERT_EQ(nWidth, 480 - 2 * list.frameWidth());
    const int arrWidths[] = {5 * nWidth / 64, 20 * nWidth / 64, 20 * nWidth / 64,
                             nWidth - 5 * nWidth / 64 - 2 * (20 * nWidth / 64) - 2};
    for (int nColumn = 0; nColumn < 4; ++nColumn) {
        EXPECT_EQ(list.model()->headerData(nColumn, Qt::Horizontal).toString(), arrHeaders[nColumn]);
        EXPECT_EQ(list.columnWidth(nColumn), arrWidths[nColumn]) << nColumn;
    }
    m_dialogs.m_arrOpenFiles = QStringList{MakeFile("small.pdf", 1023), MakeFile("big.pdf", 1048576)};
    m_pPanel->FileCommands().OnOpenFile();
    ASSERT_EQ(RowNames(), (QStringList{"small.pdf", "big.pdf"}));
    EXPECT_EQ(list.CellText(0, 2), "0 KB");
    EXPECT_EQ(list.CellText(1, 2), "1,024 KB");
    const QRegularExpression date(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d\\d/\\d\\d/(\\d{4})$"));
    const QRegularExpressionMatch match = date.match(list.CellText(1, 3));
    ASSERT_TRUE(match.hasMatch()) << list.CellText(1, 3).toStdString();
    EXPECT_EQ(match.captured(1).toInt(), QDate::currentDate().year());
    for (int nColumn = 1; nColumn <= 3; ++nColumn) {
        EXPECT_EQ(list.CellTooltip(1, nColumn), list.CellText(1, nColumn));
    }
    EXPECT_EQ(Checks(), (std::vector<int>{1, 1}));
    EXPECT_EQ(list.HeaderCheckImage(), kHeaderImageTicked);
}

TEST_F(ConvertPanelTest, OpenFileTakesPdfNamesInAnyCaseAndReportsDuplicates)
{
    const QString strPdf = MakeFile("A.PDF");
    m_dialogs.m_arrOpenFiles =
        QStringList{strPdf, MakeFile("notes.txt"), MakeFile(".pdf"), strPdf, MakeFile("a.pdf")};
    m_pPanel->SetStatusText(QStringLiteral("Convert Finished"));
    m_pPanel->FileCommands().OnOpenFile();
    EXPECT_EQ(RowNames(), (QStringList{"A.PDF", "a.pdf"})); // the comparison is exact
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].strText, "File: " + strPdf + " have been imported!");
    EXPECT_EQ(m_messages.Messages()[0].buttons, EMessageButtons::Ok);
    EXPECT_EQ(m_pPanel->Status().text(), "Waiting for Converting");

    // Cancelling changes nothing, not even the status line.
    m_pPanel->SetStatusText(QStringLiteral("Convert Finished"));
    m_dialogs.m_arrOpenFiles.reset();
    m_pPanel->FileCommands().OnOpenFile();
    EXPECT_EQ(m_pPanel->Status().text(), "Convert Finished");
    EXPECT_EQ(m_pPanel->FileList().GetRowCount(), 2);
}

TEST_F(ConvertPanelTest, ImportDirectoryAddsAFoldersFilesBeforeItsSubfoldersInNaturalOrder)
{
    for (const char* szName : {"tree/sub/s1.pdf", "tree/p10.pdf", "tree/sub/deeper/d.pdf", "tree/p2.PDF",
                               "tree/sub/s2.pdf", "tree/p1.pdf", "tree/skip.txt", "tree/.pdf"}) {
        MakeFile(QString::fromLatin1(szName));
    }
    std::vector<std::string> arrExpected;
    for (const char* szName : {"tree/.pdf", "tree/p1.pdf", "tree/p2.PDF", "tree/p10.pdf", "tree/sub/s1.pdf",
                               "tree/sub/s2.pdf", "tree/sub/deeper/d.pdf"}) {
        arrExpected.push_back(m_dir.filePath(QString::fromLatin1(szName)).toStdString());
    }

    m_dialogs.m_strFolder = m_dir.filePath("tree") + "/";
    m_pPanel->FileCommands().OnImportDirectory();
    std::vector<std::string> arrFiles = m_pPanel->Files();
    for (std::string& path : arrFiles) {
        path = std::filesystem::path(path).lexically_normal().string();
    }
    EXPECT_EQ(arrFiles, arrExpected);

    // A second import reports every file in one message and adds nothing.
    m_pPanel->FileCommands().OnImportDirectory();
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_TRUE(m_messages.Messages()[0].strText.startsWith("7 files have been imported already"))
        << m_messages.Messages()[0].strText.toStdString();
    EXPECT_EQ(m_pPanel->FileList().GetRowCount(), 7);
}

TEST_F(ConvertPanelTest, DropTakesNamesEndingInPdfAndRefusesFolders)
{
    QDir(m_dir.path()).mkdir("folder.pdf");
    m_pPanel->SetStatusText(QStringLiteral("Convert Finished"));
    m_pPanel->FileCommands().OnDropFiles(QStringList{MakeFile("report.xpdf"), MakeFile("mypdf"),
                                      m_dir.filePath("folder.pdf"), MakeFile("x.txt"), MakeFile(".pdf")});
    // A name that is all extension has no title and no extension, so its name cell is empty.
    EXPECT_EQ(RowNames(), (QStringList{"report.xpdf", "mypdf", ""}));
    EXPECT_EQ(m_pPanel->Status().text(), "Convert Finished");
}

TEST_F(ConvertPanelTest, RemovingTheCurrentRowEmptiesTheSummary)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    m_pPanel->Summary().setPlainText(QStringLiteral("some other file"));
    m_pPanel->FileCommands().OnRemoveSelected(); // no current row: nothing happens
    EXPECT_EQ(m_pPanel->FileList().GetRowCount(), 3);
    EXPECT_FALSE(m_pPanel->Summary().toPlainText().isEmpty());

    SelectOnly(1);
    m_pPanel->FileCommands().OnRemoveSelected();
    EXPECT_EQ(RowNames(), (QStringList{"a.pdf", "c.pdf"}));
    EXPECT_EQ(m_pPanel->Files().size(), 2u);
    EXPECT_TRUE(m_pPanel->Summary().toPlainText().isEmpty());

    // The removed file may be added again.
    AddFiles({"b.pdf"});
    EXPECT_EQ(RowNames(), (QStringList{"a.pdf", "c.pdf", "b.pdf"}));
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(ConvertPanelTest, PanelKeysRunTheirCommands)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    CCheckListCtrl& list = m_pPanel->FileList();
    list.setFocus();
    SelectOnly(1);

    QTest::keyClick(&list, Qt::Key_O);
    EXPECT_EQ(m_dialogs.m_nOpenFileRequests, 1) << "O alone is no command";
    m_dialogs.m_arrOpenFiles.reset();
    QTest::keyClick(&list, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.m_nOpenFileRequests, 2);
    QTest::keyClick(&list, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.m_nFolderRequests, 1);

    QTest::keyClick(&list, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 0}));
    SelectOnly(1);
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
    EXPECT_EQ(m_shell.Calls(), (QStringList{"explore:" + m_dir.path() + "/", "open:" + strA}));

    QTest::keyClick(&list, Qt::Key_Escape);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_TRUE(m_pPanel->isVisible());

    SelectOnly(0);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(RowNames(), (QStringList{"b.pdf", "c.pdf"}));
    QTest::keyClick(&list, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(list.GetRowCount(), 0);
}

TEST_F(ConvertPanelTest, CtrlAInTheListTicksEveryRowAndKeepsTheHighlight)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    m_pPanel->FileCommands().OnClearAllSelected();
    CCheckListCtrl& list = m_pPanel->FileList();
    list.setFocus();
    SelectOnly(1);
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Checks(), (std::vector<int>{1, 1, 1}));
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pPanel.get()));
    CCheckListCtrl& list = m_pPanel->FileList();
    list.setFocus(Qt::MouseFocusReason);
    SelectOnly(1);
    list.setCurrentIndex(list.model()->index(1, 1));
    const QWidget* arrOrder[] = {&list,
                                 m_pPanel->Button(ID_FILE_OPEN_FILES),
                                 m_pPanel->Button(ID_FILE_IMPORT_DIRECTORY),
                                 m_pPanel->Button(ID_EDIT_REMOVE_SELECTED),
                                 m_pPanel->Button(ID_EDIT_CLEAR_SELECTED),
                                 &m_pPanel->Summary(),
                                 m_pPanel->Button(ID_CONVERT_START),
                                 m_pPanel->Button(ID_CONVERT_STOP)};
    for (std::size_t i = 1; i < std::size(arrOrder); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), arrOrder[i]) << "Tab number " << i;
    }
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
    const int nWidth = list.viewport()->width();
    int nTotal = 0;
    for (int nColumn = 0; nColumn < 4; ++nColumn) {
        nTotal += list.columnWidth(nColumn);
    }
    EXPECT_EQ(nTotal, nWidth - 2);
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());

    AddFiles({"a.pdf"});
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
    const int nEmptyTotal = fnTotal();
    QStringList arrNames;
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
        QApplication::processEvents();
        EXPECT_FALSE(list.horizontalScrollBar()->isVisible()) << step.szStep;
        EXPECT_LE(fnTotal(), list.viewport()->width()) << step.szStep;
    }
    EXPECT_EQ(fnTotal(), nEmptyTotal) << "the room comes back when the bar goes";
}

TEST_F(ConvertPanelTest, CtrlAInTheSummarySelectsItsTextOnly)
{
    AddFiles({"a.pdf"});
    m_pPanel->FileCommands().OnClearAllSelected();
    m_pPanel->Summary().setPlainText(QStringLiteral("summary text"));
    m_pPanel->Summary().setFocus();
    QTest::keyClick(&m_pPanel->Summary(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_pPanel->Summary().textCursor().selectedText(), "summary text");
    EXPECT_EQ(Checks(), (std::vector<int>{0}));
}

TEST_F(ConvertPanelTest, F5InTheListStartsARunEvenWithNothingTicked)
{
    AddFiles({"a.pdf"});
    m_pPanel->FileCommands().OnClearAllSelected();
    m_pPanel->FileList().setFocus();
    QTest::keyClick(&m_pPanel->FileList(), Qt::Key_F5);
    EXPECT_TRUE(m_pPanel->RunFiles().empty());
    EXPECT_EQ(m_pPanel->Status().text(), "Converting.....");
    EXPECT_TRUE(LockedButtonsEnabled(true));
    EXPECT_FALSE(m_pPanel->IsConverting());
    EXPECT_TRUE(m_converter.ConvertedFiles().empty());
}

TEST_F(ConvertPanelTest, ContextMenuHighlightsAndGreys)
{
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
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 3);
    m_pPanel->FileCommands().OnRemoveSelected();
    EXPECT_EQ(RowNames(), (QStringList{"b.pdf", "c.pdf"}));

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
    EXPECT_EQ(arrEnabledDuringRun,
              (QStringList{"Open File Directory\tCtrl+E", "Open with Associated App\tCtrl+W",
                           "Stop Convert\tShift+F5"}));
}

TEST_F(ConvertPanelTest, RunStartedAndStoppedFromThePanel)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    m_converter.CloseGate();
    struct {
        QString strStatus;
        bool bLocked = false;
        bool bStopEnabled = false;
        bool bConverting = false;
        int nRowsAfterSpace = 0;
        QString strStatusAfterStop;
        bool bUnlockedAfterStop = false;
    } seen;
    DuringRun([&] {
        seen.strStatus = m_pPanel->Status().text();
        seen.bLocked = LockedButtonsEnabled(false);
        seen.bStopEnabled = m_pPanel->Button(ID_CONVERT_STOP)->isEnabled();
        seen.bConverting = m_pPanel->IsConverting();
        // Keys rest during a run.
        m_pPanel->FileList().setFocus();
        QTest::keyClick(&m_pPanel->FileList(), Qt::Key_Delete, Qt::ControlModifier);
        seen.nRowsAfterSpace = m_pPanel->FileList().GetRowCount();
        QTest::mouseClick(m_pPanel->Button(ID_CONVERT_STOP), Qt::LeftButton);
        seen.strStatusAfterStop = m_pPanel->Status().text();
        seen.bUnlockedAfterStop = LockedButtonsEnabled(true);
        m_converter.OpenGate();
    });
    QTest::mouseClick(m_pPanel->Button(ID_CONVERT_START), Qt::LeftButton);

    EXPECT_EQ(seen.strStatus, "Converting.....");
    EXPECT_TRUE(seen.bLocked);
    EXPECT_TRUE(seen.bStopEnabled);
    EXPECT_TRUE(seen.bConverting);
    EXPECT_EQ(seen.nRowsAfterSpace, 3);
    EXPECT_EQ(seen.strStatusAfterStop, "Convert Stopped");
    EXPECT_TRUE(seen.bUnlockedAfterStop);
    // The file in work is finished; its progress replaces "Convert Stopped".
    EXPECT_EQ(m_converter.ConvertedFiles().size(), 1u);
    EXPECT_EQ(m_pPanel->Status().text(), "File 1 of 3, 33%");
    EXPECT_FALSE(m_pPanel->IsRunActive());
    EXPECT_FALSE(m_pPanel->IsConverting());
    EXPECT_TRUE(m_shell.Calls().isEmpty());
}

TEST_F(ConvertPanelTest, FinishedRunConvertsTheTickedRowsAndOpensTheFolder)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    m_pPanel->FileList().SetRowCheck(1, 0);
    m_pPanel->OnStartConvert();
    const std::vector<std::string> arrExpected = {m_dir.filePath("a.pdf").toStdString(),
                                                  m_dir.filePath("c.pdf").toStdString()};
    EXPECT_EQ(m_converter.ConvertedFiles(), arrExpected);
    EXPECT_EQ(m_pPanel->RunFiles(), arrExpected);
    EXPECT_EQ(m_pPanel->Status().text(), "Convert Finished");
    EXPECT_TRUE(LockedButtonsEnabled(true));
    EXPECT_EQ(m_shell.Calls(), QStringList{"explore:" + m_dir.path() + "/"});
}

TEST_F(ConvertPanelTest, ARunsMessageKeepsItsTextAndShowsTheFileUnderIt)
{
    AddFiles({"a.pdf", "b.pdf"});
    m_converter.CloseGate();
    DuringRun([&] {
        m_converter.Abort();
        m_converter.OpenGate();
    });
    m_pPanel->OnStartConvert();

    const QString strA = m_dir.filePath("a.pdf");
    const std::vector<test::SRecordedMessage> arrExpected = {
        {"The '" + strA + "' file could not be converted (the PDF engine failed) and was skipped.",
         EMessageButtons::Ok, EMessageIcon::Warning, strA},
    };
    EXPECT_EQ(m_messages.Messages(), arrExpected);
    EXPECT_EQ(m_converter.ConvertedFiles(), std::vector<std::string>{m_dir.filePath("b.pdf").toStdString()});
}

// A box keeps its text; under the file's path it names what the file needs, and a file that cannot be
// read gets the system's reason in the box and in its Result.
TEST_F(ConvertPanelTest, ARunsMessageSaysWhatTheFileNeedsOrWhyItCannotBeRead)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    const QString strA = m_dir.filePath("a.pdf");
    const QString strB = m_dir.filePath("b.pdf");
    m_converter.SetOutcome(strA.toStdString(), {EFileResult::NeedsPassword});
    SFileOutcome unread{EFileResult::CannotRead};
    unread.nSystemError = EACCES;
    m_converter.SetOutcome(strB.toStdString(), unread);
    m_pPanel->OnStartConvert();

    const std::vector<test::SRecordedMessage> arrExpected = {
        {"Not a valid pdf file!", EMessageButtons::Ok, EMessageIcon::Warning,
         strA + "\n\nThe file needs a password: give it as the User Password in the options."},
        {"Permission denied", EMessageButtons::Ok, EMessageIcon::Warning, strB},
    };
    EXPECT_EQ(m_messages.Messages(), arrExpected);
    EXPECT_EQ(m_pPanel->FileList().CellText(0, 4), "Skipped: needs a password");
    EXPECT_EQ(m_pPanel->FileList().CellText(1, 4), "Skipped: Permission denied");
    EXPECT_EQ(m_pPanel->FileList().CellText(2, 4), "Converted, 1 page");
}

TEST_F(ConvertPanelTest, TheResultColumnShowsEachOutcomeAndTheFileInWork)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    CCheckListCtrl& list = m_pPanel->FileList();
    m_pPanel->OnStartConvert();
    ASSERT_EQ(list.GetColumnCount(), 5);
    const char* arrHeaders[] = {"", "File Name", "File Size", "Creation Date", "Result"};
    int nTotal = 0;
    for (int nColumn = 0; nColumn < 5; ++nColumn) {
        EXPECT_EQ(list.model()->headerData(nColumn, Qt::Horizontal).toString(), arrHeaders[nColumn]);
        nTotal += list.columnWidth(nColumn);
    }
    EXPECT_GE(list.columnWidth(4), 160);
    EXPECT_LE(nTotal, list.viewport()->width());
    EXPECT_GE(list.columnWidth(3), list.sizeHintForIndex(list.model()->index(0, 3)).width());
    EXPECT_GE(list.columnWidth(2), list.sizeHintForIndex(list.model()->index(0, 2)).width());
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    EXPECT_EQ(list.CellText(0, 4), "Converted, 1 page");
    EXPECT_EQ(list.CellTooltip(0, 4), "Converted, 1 page\n" + m_dir.filePath("a.txt"));

    const std::string pathB = m_dir.filePath("b.pdf").toStdString();
    const struct {
        EReportOutcome eOutcome;
        int nPages;
        int nLimit;
        const char* szOutput;
        const char* szMessage;
        const char* szText;
        const char* szTooltip;
    } arrCases[] = {
        {EReportOutcome::Converted, 12, 0, "/out/b.txt", "", "Converted, 12 pages",
         "Converted, 12 pages\n/out/b.txt"},
        {EReportOutcome::UpToDate, 0, 0, "/out/b.txt", "", "Up to date", "Up to date\n/out/b.txt"},
        {EReportOutcome::NotPdf, 0, 0, "", "not a pdf", "Skipped: not a valid PDF",
         "Skipped: not a valid PDF\nnot a pdf"},
        {EReportOutcome::NeedsPassword, 0, 0, "", "locked", "Skipped: needs a password",
         "Skipped: needs a password\nlocked"},
        {EReportOutcome::CopyForbidden, 0, 0, "", "no copy", "Skipped: copying not allowed",
         "Skipped: copying not allowed\nno copy"},
        {EReportOutcome::NoPages, 0, 0, "", "empty", "Skipped: no pages", "Skipped: no pages\nempty"},
        {EReportOutcome::NoProgress, 0, 30, "", "hangs", "Skipped: no progress for 30 seconds",
         "Skipped: no progress for 30 seconds\nhangs"},
        {EReportOutcome::OutOfMemory, 0, 2048, "", "big", "Skipped: more than 2048 MB of memory",
         "Skipped: more than 2048 MB of memory\nbig"},
        {EReportOutcome::EngineFailed, 0, 0, "", "crash", "Skipped: the PDF engine failed",
         "Skipped: the PDF engine failed\ncrash"},
        {EReportOutcome::CannotWrite, 0, 0, "", "read-only", "Skipped: cannot write the output",
         "Skipped: cannot write the output\nread-only"},
        {EReportOutcome::Stopped, 0, 0, "", "", "Not converted (run stopped)", "Not converted (run stopped)"},
    };
    for (const auto& c : arrCases) {
        SFileReport report;
        report.strInput = pathB;
        report.strOutput = c.szOutput;
        report.eOutcome = c.eOutcome;
        report.strMessage = c.szMessage;
        report.nPages = c.nPages;
        report.nLimit = c.nLimit;
        m_pPanel->Host().OnFileReported(1, report);
        EXPECT_EQ(list.CellText(1, 4), c.szText);
        EXPECT_EQ(list.CellTooltip(1, 4), c.szTooltip) << c.szText;
    }
    // Another file's report at that place belongs to another run list.
    SFileReport other;
    other.strInput = m_dir.filePath("c.pdf").toStdString();
    m_pPanel->Host().OnFileReported(1, other);
    EXPECT_EQ(list.CellText(1, 4), "Not converted (run stopped)");

    m_pPanel->Host().OnFileProgress(2, 120, 800);
    EXPECT_EQ(list.CellText(2, 4), "Page 120 of 800");
    EXPECT_EQ(list.CellText(0, 4), "Converted, 1 page");

    // A new run clears the rows it converts and leaves the others.
    list.SetRowCheck(1, 0);
    m_converter.CloseGate();
    QStringList arrDuringRun;
    DuringRun([&] {
        for (int nRow = 0; nRow < 3; ++nRow) {
            arrDuringRun.push_back(list.CellText(nRow, 4));
        }
        m_converter.OpenGate();
    });
    m_pPanel->OnStartConvert();
    EXPECT_EQ(arrDuringRun, (QStringList{"", "Not converted (run stopped)", ""}));
    EXPECT_EQ(list.CellText(2, 4), "Converted, 1 page");
}

TEST_F(ConvertPanelTest, AfterAMixedRunTheSummaryTickFailedItemsAndTheSavedReport)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf"});
    const auto path = [this](const char* szName) { return m_dir.filePath(szName).toStdString(); };
    m_converter.SetOutcome(path("b.pdf"), {EFileResult::NotValidPdf});
    m_converter.SetOutcome(path("d.pdf"), {EFileResult::NoProgress, 0, 30});
    EXPECT_FALSE(m_pPanel->IsCommandEnabled(ID_EDIT_SAVE_RUN_REPORT));
    m_pPanel->FileList().SetRowCheck(4, 0);
    m_pPanel->OnStartConvert();

    EXPECT_EQ(m_pPanel->Status().text(), "Convert Finished");
    const QRegularExpression summary(
        QStringLiteral("^Converted 2, up to date 0, skipped 2, in \\d+\\.\\d s$"));
    EXPECT_TRUE(summary.match(m_pPanel->Status().toolTip()).hasMatch())
        << m_pPanel->Status().toolTip().toStdString();

    m_pPanel->FileCommands().OnSelectAllItems();
    ASSERT_TRUE(m_pPanel->IsCommandEnabled(ID_EDIT_TICK_FAILED));
    m_pPanel->FileCommands().OnTickFailedItems();
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0, 1, 0}));

    ASSERT_TRUE(m_pPanel->IsCommandEnabled(ID_EDIT_SAVE_RUN_REPORT));
    const QString strReport = m_dir.filePath("run.jsonl");
    m_dialogs.m_strReportFile.reset(); // cancelled: nothing is written
    m_pPanel->OnSaveRunReport();
    EXPECT_FALSE(QFile::exists(strReport));
    m_dialogs.m_strReportFile = strReport;
    m_pPanel->OnSaveRunReport();
    EXPECT_EQ(m_dialogs.m_nSaveReportRequests, 2);
    QFile file(strReport);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> arrLines = file.readAll().split('\n');
    ASSERT_EQ(arrLines.size(), 5) << "four lines, each ended";
    EXPECT_TRUE(arrLines.back().isEmpty());
    const char* arrExpected[][2] = {
        {"a.pdf", "converted"}, {"b.pdf", "not_pdf"}, {"c.pdf", "converted"}, {"d.pdf", "no_progress"}};
    for (int nLine = 0; nLine < 4; ++nLine) {
        const QJsonObject line = QJsonDocument::fromJson(arrLines[nLine]).object();
        EXPECT_EQ(line["input"].toString(), m_dir.filePath(arrExpected[nLine][0])) << nLine;
        EXPECT_EQ(line["outcome"].toString(), arrExpected[nLine][1]) << nLine;
    }
    EXPECT_EQ(QJsonDocument::fromJson(arrLines[0]).object()["output"].toString(), m_dir.filePath("a.txt"));
}

// Problems go to the list, not to boxes; only the page-range end, which asks the user to act,
// stays a box.
TEST_F(ConvertPanelTest, InTheFileListModeARunShowsNoBoxButThePageRangeEnd)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf", "d.pdf"});
    const auto path = [this](const char* szName) { return m_dir.filePath(szName).toStdString(); };
    m_options.m_nReportProblems = 1;
    m_converter.SetOutcome(path("a.pdf"), {EFileResult::NotValidPdf});
    m_converter.SetOutcome(path("b.pdf"), {EFileResult::CopyNotAllowed});
    m_converter.SetOutcome(path("c.pdf"), {EFileResult::NoProgress, 0, 30});
    m_pPanel->OnStartConvert();

    EXPECT_TRUE(m_messages.Messages().empty());
    CCheckListCtrl& list = m_pPanel->FileList();
    EXPECT_EQ(list.CellText(0, 4), "Skipped: not a valid PDF");
    EXPECT_EQ(list.CellText(1, 4), "Skipped: copying not allowed");
    EXPECT_EQ(list.CellText(2, 4), "Skipped: no progress for 30 seconds");
    EXPECT_EQ(list.CellText(3, 4), "Converted, 1 page");

    m_options.m_nPageRange = 1;
    m_converter.SetOutcome(path("a.pdf"), {EFileResult::EmptyPageRange, 3});
    m_pPanel->OnStartConvert();
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_TRUE(m_messages.Messages()[0].strText.contains("only contain 3 pages"));
    EXPECT_EQ(list.CellText(1, 4), "Not converted (run stopped)");
}

TEST_F(ConvertPanelTest, DuplicatesOfOneImportShareOneMessage)
{
    QStringList arrPaths;
    for (int i = 1; i <= 12; ++i) {
        arrPaths.push_back(MakeFile(QStringLiteral("f%1.pdf").arg(i)));
    }
    m_dialogs.m_arrOpenFiles = arrPaths;
    m_pPanel->FileCommands().OnOpenFile();
    ASSERT_TRUE(m_messages.Messages().empty());

    QString strExpected = "12 files have been imported already and were not added again:\n";
    for (int i = 0; i < 10; ++i) {
        strExpected += "\n" + arrPaths[i];
    }
    strExpected += "\n\nand 2 more.";
    const struct {
        std::function<void()> fnImport;
        QString strText;
    } arrCases[] = {
        {[&] { m_pPanel->FileCommands().OnDropFiles(arrPaths); }, strExpected},
        {[&] { m_pPanel->FileCommands().OnOpenFile(); }, strExpected},
        {[&] {
             m_pPanel->FileCommands().OnDropFiles({arrPaths[3], MakeFile("new.pdf")});
         },
         "File: " + arrPaths[3] + " have been imported!"},
    };
    for (const auto& c : arrCases) {
        const std::size_t nBefore = m_messages.Messages().size();
        c.fnImport();
        ASSERT_EQ(m_messages.Messages().size(), nBefore + 1) << c.strText.toStdString();
        EXPECT_EQ(m_messages.Messages().back().strText, c.strText);
        EXPECT_EQ(m_messages.Messages().back().icon, EMessageIcon::Warning);
    }
    EXPECT_EQ(m_pPanel->FileList().GetRowCount(), 13);
}

TEST_F(ConvertPanelTest, ClosingDuringARunEndsTheFileAndShowsNothingMore)
{
    AddFiles({"a.pdf", "b.pdf"});
    m_converter.CloseGate();
    DuringRun([&] { m_pPanel->AbortForClose(); });
    m_pPanel->OnStartConvert();
    EXPECT_EQ(m_converter.Aborts(), 1);
    EXPECT_TRUE(m_converter.ConvertedFiles().empty());
    EXPECT_TRUE(m_messages.Messages().empty()) << "the failed file's message is not shown after the close";
    EXPECT_TRUE(m_shell.Calls().isEmpty());
}

TEST_F(ConvertPanelTest, ClosingWhileAStartWaitsConvertsAndWritesNoMoreFiles)
{
    AddFiles({"a.pdf", "b.pdf"});
    m_converter.CloseGate();
    std::vector<std::string> arrRunFilesWhileWaiting;
    DuringRun([&] {
        QTest::mouseClick(m_pPanel->Button(ID_CONVERT_STOP), Qt::LeftButton);
        m_pPanel->FileList().SetRowCheck(0, 0);
        // Inside the waiting start's loop: two more starts, then the window closes. A helper
        // after the close would convert every file it is given.
        QTimer::singleShot(0, m_pPanel.get(), [&] {
            arrRunFilesWhileWaiting = m_pPanel->RunFiles();
            QTimer::singleShot(0, m_pPanel.get(), [&] {
                m_pPanel->AbortForClose();
                m_converter.OpenGate();
            });
            m_pPanel->FileList().SetRowCheck(0, 1);
            m_pPanel->OnStartConvert();
            m_pPanel->OnStartConvert();
        });
        QTest::mouseClick(m_pPanel->Button(ID_CONVERT_START), Qt::LeftButton);
    });
    m_pPanel->OnStartConvert();

    EXPECT_FALSE(m_pPanel->IsRunActive());
    EXPECT_EQ(m_converter.Aborts(), 1);
    EXPECT_TRUE(m_converter.ConvertedFiles().empty());
    EXPECT_FALSE(QFile::exists(m_dir.filePath("a.txt")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("b.txt")));
    EXPECT_EQ(arrRunFilesWhileWaiting, std::vector<std::string>{m_dir.filePath("b.pdf").toStdString()});
    EXPECT_EQ(m_pPanel->RunFiles(), arrRunFilesWhileWaiting) << "a start that does nothing collects nothing";
    EXPECT_TRUE(m_messages.Messages().empty());
    EXPECT_TRUE(m_shell.Calls().isEmpty());
}

TEST_F(ConvertPanelTest, TheSummaryTellsThePagesWithoutTextARunCounted)
{
    AddFiles({"a.pdf", "b.pdf"});
    m_facts.bOk = true;
    m_facts.nPages = 12;
    m_facts.firstPageMediaBox = SPageBox{0, 0, 612, 792};
    const auto SummaryOfRow = [&](int nRow) {
        CCheckListCtrl& list = m_pPanel->FileList();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(nRow, 1)).center());
        return m_pPanel->Summary().toPlainText();
    };
    EXPECT_FALSE(SummaryOfRow(0).contains("Without Text")) << "no run has counted it yet";

    SFileOutcome counted{EFileResult::Converted, 12};
    counted.nPagesWithoutText = 3;
    m_converter.SetOutcome(m_dir.filePath("a.pdf").toStdString(), counted);
    m_converter.SetOutcome(m_dir.filePath("b.pdf").toStdString(), SFileOutcome{EFileResult::Converted, 12});
    m_pPanel->OnStartConvert();
    EXPECT_EQ(m_pPanel->FileList().CellText(0, 4), "Converted, 12 pages, 3 without text");
    EXPECT_TRUE(
        SummaryOfRow(0).contains("\tNumber of Pages: 12\n\tPages Without Text: 3 of 12\nPDF Security:"))
        << SummaryOfRow(0).toStdString();
    EXPECT_FALSE(SummaryOfRow(1).contains("Without Text"));
}

TEST_F(ConvertPanelTest, AClickShowsTheClickedFilesSummary)
{
    AddFiles({"a.pdf", "b.pdf"});
    std::vector<int> arrPagesTold;
    m_pPanel->SetSummaryPagesFn([&](int nPages) { arrPagesTold.push_back(nPages); });
    CCheckListCtrl& list = m_pPanel->FileList();
    const auto ClickRow = [&](int nRow) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(nRow, 1)).center());
    };

    ClickRow(0); // not a PDF: the report ends after its description heading
    const QString strA = m_dir.filePath("a.pdf");
    EXPECT_EQ(m_arrFactsAsked, std::vector<std::string>{strA.toStdString()});
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].strText, "Not a valid pdf file!");
    EXPECT_TRUE(
        m_pPanel->Summary().toPlainText().startsWith(strA + "\nSummary:\n\tFile Size: 0 KB (10 Bytes)\n"));
    EXPECT_TRUE(m_pPanel->Summary().toPlainText().endsWith("PDF Description:\n"));
    EXPECT_TRUE(arrPagesTold.empty());

    m_facts.bOk = true;
    m_facts.version = {1, 4};
    m_facts.nPages = 12;
    m_facts.firstPageMediaBox = SPageBox{0, 0, 612, 792};
    ClickRow(1);
    const QString strText = m_pPanel->Summary().toPlainText();
    EXPECT_TRUE(strText.startsWith(m_dir.filePath("b.pdf") + "\n")) << strText.toStdString();
    EXPECT_FALSE(strText.contains(strA)) << "only the second report remains";
    EXPECT_TRUE(strText.contains("\tPDF Version: 1.4 (Acrobat 5.x) \n\tPage Size: 816 x 1056 Pixel\n"));
    EXPECT_TRUE(strText.endsWith("\tCommenting: Not Allowed"));
    EXPECT_EQ(arrPagesTold, std::vector<int>{12});

    // The path in bold dark blue, the headings bold and underlined, the details regular.
    QTextCursor cursor(m_pPanel->Summary().document());
    const auto FormatAt = [&](const QString& strPiece) {
        cursor.setPosition(static_cast<int>(strText.indexOf(strPiece)) + 1);
        return cursor.charFormat();
    };
    EXPECT_EQ(FormatAt("b.pdf").fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt("b.pdf").foreground().color(), QColor(0, 0, 192));
    EXPECT_TRUE(FormatAt("Summary:").fontUnderline());
    EXPECT_EQ(FormatAt("Summary:").fontWeight(), QFont::Bold);
    EXPECT_FALSE(FormatAt("File Size").fontUnderline());
    EXPECT_NE(FormatAt("File Size").fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatAt("PDF Security:").fontUnderline());
}

TEST_F(ConvertPanelTest, SummaryOfAPathThroughALinkAndItsParentReadsThatFile)
{
    const QString strReal = MakeFile("real/doc.pdf", 3);
    QDir(m_dir.path()).mkpath("real/inner");
    ASSERT_TRUE(QFile::link(m_dir.filePath("real/inner"), m_dir.filePath("link")));
    const QString strThroughLink = m_dir.filePath("link/../doc.pdf");
    m_dialogs.m_arrOpenFiles = QStringList{strThroughLink};
    m_pPanel->FileCommands().OnOpenFile();
    m_facts.bOk = true;
    CCheckListCtrl& list = m_pPanel->FileList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(0, 1)).center());

    ASSERT_EQ(m_arrFactsAsked.size(), 1u);
    EXPECT_EQ(m_arrFactsAsked[0], strThroughLink.toStdString());
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::equivalent(m_arrFactsAsked[0], strReal.toStdString(), ec));
    EXPECT_TRUE(m_pPanel->Summary().toPlainText().startsWith(strThroughLink + "\nSummary:\n"));
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(ConvertPanelTest, SummaryMenuGreysCopyWithoutASelection)
{
    CSummaryEdit& summary = m_pPanel->Summary();
    summary.setPlainText(QStringLiteral("report"));
    std::unique_ptr<QMenu> pMenu = summary.MakeContextMenu();
    ASSERT_EQ(pMenu->actions().size(), 2);
    EXPECT_EQ(pMenu->actions()[0]->text(), "C&opy");
    EXPECT_FALSE(pMenu->actions()[0]->isEnabled());
    EXPECT_EQ(pMenu->actions()[1]->text(), "Select &All");
    pMenu->actions()[1]->trigger();
    EXPECT_EQ(summary.textCursor().selectedText(), "report");
    EXPECT_TRUE(summary.MakeContextMenu()->actions()[0]->isEnabled());
}

TEST_F(ConvertPanelTest, TheResultTooltipShowsTheWholeResultAndTheOutputPath)
{
    AddFiles({"a.pdf"});
    m_pPanel->OnStartConvert();
    SFileReport report;
    report.strInput = m_dir.filePath("a.pdf").toStdString();
    report.eOutcome = EReportOutcome::Converted;
    report.nPages = 1234;
    report.nPagesWithoutText = 56;
    report.nDroppedCharacters = 7890;
    report.strOutput = "/" + QString("a folder with a long name/").repeated(6).toStdString() + "a.txt";
    m_pPanel->Host().OnFileReported(0, report);
    CCheckListCtrl& list = m_pPanel->FileList();
    const QString strExpected = "Converted, 1234 pages, 56 without text, 7890 characters dropped\n" +
                                QString::fromStdString(report.strOutput);
    EXPECT_EQ(list.TooltipToShow(list.visualRect(list.model()->index(0, 4)).center()), strExpected);
}

TEST_F(ConvertPanelTest, TheSummaryOfAFileThatNeedsAPasswordSaysSo)
{
    AddFiles({"locked.pdf", "broken.pdf"});
    CCheckListCtrl& list = m_pPanel->FileList();
    const auto ClickRow = [&](int nRow) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(nRow, 1)).center());
    };
    m_facts.bNeedsPassword = true;
    ClickRow(0);
    m_facts.bNeedsPassword = false;
    ClickRow(1);
    const std::vector<test::SRecordedMessage> arrExpected = {
        {"Not a valid pdf file!", EMessageButtons::Ok, EMessageIcon::Warning, "This file needs a password."},
        {"Not a valid pdf file!", EMessageButtons::Ok, EMessageIcon::Warning},
    };
    EXPECT_EQ(m_messages.Messages(), arrExpected);
    EXPECT_TRUE(m_pPanel->Summary().toPlainText().endsWith("PDF Description:\n"));
}

} // namespace
} // namespace quillon
