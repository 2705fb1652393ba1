// A run from the panel: starting, stopping, its messages, the Result column, the report and
// closing while it runs.
#include "ui/panel/ConvertPanelFixture.h"

namespace quillon {
namespace {

using test::ConvertPanelTest;

TEST_F(ConvertPanelTest, RunStartedAndStoppedFromThePanel)
{
    // Three files are added, so the run's list is a.pdf, b.pdf and c.pdf in row order.
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    // With the gate closed the worker holds a.pdf, so the callback below sees the panel mid-run
    // rather than after it.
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
        // LockedButtonsEnabled(false) is true only if every command in kLockedButtons is disabled
        // at this moment.
        seen.bLocked = LockedButtonsEnabled(false);
        seen.bStopEnabled = m_pPanel->Button(ID_CONVERT_STOP)->isEnabled();
        seen.bConverting = m_pPanel->IsConverting();
        // Keys rest during a run.
        m_pPanel->FileList().setFocus();
        // Ctrl+Delete goes to the focused list while the run holds its first file; the row count
        // taken next must still be 3.
        QTest::keyClick(&m_pPanel->FileList(), Qt::Key_Delete, Qt::ControlModifier);
        seen.nRowsAfterSpace = m_pPanel->FileList().GetRowCount();
        // Stop is clicked while a.pdf is still held, so the status and buttons read next show the
        // stopped state before any file has finished.
        QTest::mouseClick(m_pPanel->Button(ID_CONVERT_STOP), Qt::LeftButton);
        seen.strStatusAfterStop = m_pPanel->Status().text();
        seen.bUnlockedAfterStop = LockedButtonsEnabled(true);
        // Opening the gate lets the held a.pdf finish, so the run can end and control can return.
        m_converter.OpenGate();
    });
    // The callback above runs inside the run this click starts, and the click returns only after
    // the run ends. The checks below can therefore read both what was seen mid-run and the state
    // afterwards.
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
    // Only a.pdf of the three was converted, and 1 of 3 shows as 33%.
    EXPECT_EQ(m_pPanel->Status().text(), "File 1 of 3, 33%");
    EXPECT_FALSE(m_pPanel->IsRunActive());
    EXPECT_FALSE(m_pPanel->IsConverting());
    // A stopped run opens no folder, unlike the finished run in the next test.
    EXPECT_TRUE(m_shell.Calls().isEmpty());
}

TEST_F(ConvertPanelTest, FinishedRunConvertsTheTickedRowsAndOpensTheFolder)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    // Unticking row 1 takes b.pdf out of the run, so only a.pdf and c.pdf are converted, in row
    // order.
    m_pPanel->FileList().SetRowCheck(1, 0);
    m_pPanel->OnStartConvert();
    const std::vector<std::string> arrExpected = {m_dir.filePath("a.pdf").toStdString(),
                                                  m_dir.filePath("c.pdf").toStdString()};
    EXPECT_EQ(m_converter.ConvertedFiles(), arrExpected);
    EXPECT_EQ(m_pPanel->RunFiles(), arrExpected);
    EXPECT_EQ(m_pPanel->Status().text(), "Convert Finished");
    EXPECT_TRUE(LockedButtonsEnabled(true));
    // The single shell call is explore on the folder holding the outputs, given with a trailing
    // slash.
    EXPECT_EQ(m_shell.Calls(), QStringList{"explore:" + m_dir.path() + "/"});
}

TEST_F(ConvertPanelTest, ARunsMessageKeepsItsTextAndShowsTheFileUnderIt)
{
    AddFiles({"a.pdf", "b.pdf"});
    m_converter.CloseGate();
    DuringRun([&] {
        // Aborting while a.pdf is held makes that file fail, here as an engine failure. The run
        // still goes on to b.pdf, so only b.pdf is converted.
        m_converter.Abort();
        m_converter.OpenGate();
    });
    m_pPanel->OnStartConvert();

    const QString strA = m_dir.filePath("a.pdf");
    const std::vector<test::SRecordedMessage> arrExpected = {
        {"The '" + strA + "' file could not be converted (the PDF engine failed) and was skipped.",
         EMessageButtons::Ok, EMessageIcon::Warning},
    };
    // The warning has no detail text; the file's path sits inside the message itself.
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
    // EACCES is reported in both the box and the Result column as the system's text for it,
    // "Permission denied".
    unread.nSystemError = EACCES;
    m_converter.SetOutcome(strB.toStdString(), unread);
    m_pPanel->OnStartConvert();

    const std::vector<test::SRecordedMessage> arrExpected = {
        {"Not a valid pdf file!", EMessageButtons::Ok, EMessageIcon::Warning,
         strA + "\n\nThe file needs a password: give it as the User Password in the options."},
        {"Permission denied", EMessageButtons::Ok, EMessageIcon::Warning, strB},
    };
    // Each box carries the file's path as its detail text; the password box adds a hint after a
    // blank line.
    EXPECT_EQ(m_messages.Messages(), arrExpected);
    EXPECT_EQ(m_pPanel->FileList().CellText(0, 4), "Skipped: needs a password");
    EXPECT_EQ(m_pPanel->FileList().CellText(1, 4), "Skipped: Permission denied");
    // With one page, c.pdf's Result uses the singular "1 page".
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
        // The widths of all five columns are summed so they can be compared with the viewport
        // below.
        nTotal += list.columnWidth(nColumn);
    }
    EXPECT_GE(list.columnWidth(4), list.sizeHintForIndex(list.model()->index(0, 4)).width());
    // The five widths add up exactly to the viewport's width, and the horizontal scroll bar is
    // hidden.
    EXPECT_EQ(nTotal, list.viewport()->width());
    EXPECT_GE(list.columnWidth(3), list.sizeHintForIndex(list.model()->index(0, 3)).width());
    EXPECT_GE(list.columnWidth(2), list.sizeHintForIndex(list.model()->index(0, 2)).width());
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    EXPECT_EQ(list.CellText(0, 4), "Converted, 1 page");
    // A converted row's tooltip adds the output path, here a.txt next to a.pdf, on a second line.
    EXPECT_EQ(list.CellTooltip(0, 4), "Converted, 1 page\n" + m_dir.filePath("a.txt"));

    const std::string pathB = m_dir.filePath("b.pdf").toStdString();
    const struct {
        EReportOutcome eOutcome;
        int nPages;
        int nLimit;
        const char* szOutput;
        const char* szMessage;
        const char* szText;
        // szText is the expected Result cell; szTooltip is that text followed by the output path
        // or message on a second line. When both the output and the message are empty, as for
        // Stopped, the tooltip is the text alone.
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
        // nLimit shows up in the text only for NoProgress, as seconds, and OutOfMemory, as MB.
        report.nLimit = c.nLimit;
        // Row 1 is b.pdf's row, and the report's input matches it. Each case's report replaces the
        // one before.
        m_pPanel->Host().OnFileReported(1, report);
        EXPECT_EQ(list.CellText(1, 4), c.szText);
        EXPECT_EQ(list.CellTooltip(1, 4), c.szTooltip) << c.szText;
    }
    // Another file's report at that place belongs to another run list.
    SFileReport other;
    other.strInput = m_dir.filePath("c.pdf").toStdString();
    m_pPanel->Host().OnFileReported(1, other);
    // The row keeps the last case's text because the report's input is c.pdf, not b.pdf.
    EXPECT_EQ(list.CellText(1, 4), "Not converted (run stopped)");

    m_pPanel->Host().OnFileProgress(2, 120, 800);
    // Progress writes only its own row; row 0's finished Result is left untouched.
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
    // At the start, rows 0 and 2 are cleared because they are in the new run. Unticked row 1 keeps
    // its old text.
    EXPECT_EQ(arrDuringRun, (QStringList{"", "Not converted (run stopped)", ""}));
    EXPECT_EQ(list.CellText(2, 4), "Converted, 1 page");
}

TEST_F(ConvertPanelTest, AfterAMixedRunTheSummaryTickFailedItemsAndTheSavedReport)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf"});
    const auto path = [this](const char* szName) { return m_dir.filePath(szName).toStdString(); };
    // Outcomes for b.pdf and d.pdf are set by path. a.pdf and c.pdf are converted, and e.pdf is
    // unticked below, so the summary counts 2 converted and 2 skipped.
    m_converter.SetOutcome(path("b.pdf"), {EFileResult::NotValidPdf});
    m_converter.SetOutcome(path("d.pdf"), {EFileResult::NoProgress, 0, 30});
    // There is no report to save before any run has taken place.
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
    // Only the failed rows b and d end up ticked. Converted a and c are unticked, and e, which was
    // not in the run, stays unticked.
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0, 1, 0}));

    ASSERT_TRUE(m_pPanel->IsCommandEnabled(ID_EDIT_SAVE_RUN_REPORT));
    const QString strReport = m_dir.filePath("run.jsonl");
    // With no file chosen the dialog counts as cancelled; it is still asked, which makes two
    // requests in all below.
    m_dialogs.m_strReportFile.reset(); // cancelled: nothing is written
    m_pPanel->OnSaveRunReport();
    EXPECT_FALSE(QFile::exists(strReport));
    m_dialogs.m_strReportFile = strReport;
    m_pPanel->OnSaveRunReport();
    EXPECT_EQ(m_dialogs.m_nSaveReportRequests, 2);
    QFile file(strReport);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> arrLines = file.readAll().split('\n');
    // Splitting four newline-ended lines on '\n' gives five parts, the last of them empty.
    ASSERT_EQ(arrLines.size(), 5) << "four lines, each ended";
    EXPECT_TRUE(arrLines.back().isEmpty());
    const char* arrExpected[][2] = {
        {"a.pdf", "converted"}, {"b.pdf", "not_pdf"}, {"c.pdf", "converted"}, {"d.pdf", "no_progress"}};
    for (int nLine = 0; nLine < 4; ++nLine) {
        const QJsonObject line = QJsonDocument::fromJson(arrLines[nLine]).object();
        EXPECT_EQ(line["input"].toString(), m_dir.filePath(arrExpected[nLine][0])) << nLine;
        EXPECT_EQ(line["outcome"].toString(), arrExpected[nLine][1]) << nLine;
        // The window's lines tell when each turn ended, as quillon-cli's do; a window runs no shard.
        EXPECT_EQ(line["finished"].toString().size(), 24) << nLine;
        EXPECT_TRUE(line["host"].isString()) << nLine;
        EXPECT_FALSE(line.contains("shard")) << nLine;
    }
    EXPECT_EQ(QJsonDocument::fromJson(arrLines[0]).object()["output"].toString(), m_dir.filePath("a.txt"));
}

// Problems go to the list, not to boxes; only the page-range end, which asks the user to act,
// stays a box.
TEST_F(ConvertPanelTest, InTheFileListModeARunShowsNoBoxButThePageRangeEnd)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf", "d.pdf"});
    const auto path = [this](const char* szName) { return m_dir.filePath(szName).toStdString(); };
    // This is set after the panel was built, and the run below follows it: skipped files show only
    // in the Result column.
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
    // The second run's page range leaves a.pdf with an empty range, which gives the one box this
    // test expects.
    m_converter.SetOutcome(path("a.pdf"), {EFileResult::EmptyPageRange, 3});
    m_pPanel->OnStartConvert();
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_TRUE(m_messages.Messages()[0].strText.contains("only contain 3 pages"));
    // b.pdf is never reached, because a.pdf's empty page range stops the run first.
    EXPECT_EQ(list.CellText(1, 4), "Not converted (run stopped)");
}

TEST_F(ConvertPanelTest, ClosingDuringARunEndsTheFileAndShowsNothingMore)
{
    AddFiles({"a.pdf", "b.pdf"});
    m_converter.CloseGate();
    // The gate is never opened here; the close alone has to end the held a.pdf and the run.
    DuringRun([&] { m_pPanel->AbortForClose(); });
    m_pPanel->OnStartConvert();
    EXPECT_EQ(m_converter.Aborts(), 1);
    EXPECT_TRUE(m_converter.ConvertedFiles().empty());
    // a.pdf failed through the abort, yet no box appears once the panel is closing.
    EXPECT_TRUE(m_messages.Messages().empty()) << "the failed file's message is not shown after the close";
    EXPECT_TRUE(m_shell.Calls().isEmpty());
}

TEST_F(ConvertPanelTest, ClosingWhileAStartWaitsConvertsAndWritesNoMoreFiles)
{
    AddFiles({"a.pdf", "b.pdf"});
    m_converter.CloseGate();
    std::vector<std::string> arrRunFilesWhileWaiting;
    DuringRun([&] {
        // This stop leaves the worker still holding a.pdf, so the Start clicked below has to wait
        // for it.
        QTest::mouseClick(m_pPanel->Button(ID_CONVERT_STOP), Qt::LeftButton);
        // a.pdf is unticked before the waiting start collects its files, so that start's list is
        // b.pdf only.
        m_pPanel->FileList().SetRowCheck(0, 0);
        // Inside the waiting start's loop: two more starts, then the window closes. A helper
        // after the close would convert every file it is given.
        QTimer::singleShot(0, m_pPanel.get(), [&] {
            // RunFiles at this point holds the waiting start's list.
            arrRunFilesWhileWaiting = m_pPanel->RunFiles();
            QTimer::singleShot(0, m_pPanel.get(), [&] {
                // The close comes before the gate opens, so the held a.pdf is aborted rather than
                // finished; this gives one abort and no converted files.
                m_pPanel->AbortForClose();
                m_converter.OpenGate();
            });
            m_pPanel->FileList().SetRowCheck(0, 1);
            m_pPanel->OnStartConvert();
            // Ticking a.pdf again and starting twice while a start waits changes nothing: RunFiles
            // afterwards is still b.pdf only.
            m_pPanel->OnStartConvert();
        });
        QTest::mouseClick(m_pPanel->Button(ID_CONVERT_START), Qt::LeftButton);
    });
    // This is the first run; all the nested starts above happen inside its loop.
    m_pPanel->OnStartConvert();

    EXPECT_FALSE(m_pPanel->IsRunActive());
    EXPECT_EQ(m_converter.Aborts(), 1);
    EXPECT_TRUE(m_converter.ConvertedFiles().empty());
    EXPECT_FALSE(QFile::exists(m_dir.filePath("a.txt")));
    // No output exists for either file, so neither the waiting start nor the later starts
    // converted anything after the close.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("b.txt")));
    EXPECT_EQ(arrRunFilesWhileWaiting, std::vector<std::string>{m_dir.filePath("b.pdf").toStdString()});
    EXPECT_EQ(m_pPanel->RunFiles(), arrRunFilesWhileWaiting) << "a start that does nothing collects nothing";
    EXPECT_TRUE(m_messages.Messages().empty());
    EXPECT_TRUE(m_shell.Calls().isEmpty());
}

} // namespace
} // namespace quillon
