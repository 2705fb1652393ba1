// The summary pane: what it tells of the clicked file.
#include "ui/panel/ConvertPanelFixture.h"

namespace quillon {
namespace {

using test::ConvertPanelTest;

TEST_F(ConvertPanelTest, TheSummaryTellsThePagesWithoutTextARunCounted)
{
    AddFiles({"a.pdf", "b.pdf"});
    m_facts.bOk = true;
    m_facts.nPages = 12;
    m_facts.firstPageMediaBox = SPageBox{0, 0, 612, 792};
    // Clicking a cell of column 1 makes that row current, which rebuilds the summary pane, and the
    // lambda then returns the pane's plain text.
    const auto SummaryOfRow = [&](int nRow) {
        CCheckListCtrl& list = m_pPanel->FileList();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(nRow, 1)).center());
        return m_pPanel->Summary().toPlainText();
    };
    // Before any run the summary has no count of pages without text, even though the file reads as
    // a valid 12-page PDF.
    EXPECT_FALSE(SummaryOfRow(0).contains("Without Text")) << "no run has counted it yet";

    // The outcome is keyed by the full path string, so the fake converter hands it back only when
    // the panel converts that exact path.
    SFileOutcome counted{EFileResult::Converted, 12};
    counted.nPagesWithoutText = 3;
    m_converter.SetOutcome(m_dir.filePath("a.pdf").toStdString(), counted);
    m_converter.SetOutcome(m_dir.filePath("b.pdf").toStdString(), SFileOutcome{EFileResult::Converted, 12});
    // The checks that follow show that, in this fixture, the run has finished and the Result
    // column has been filled by the time this returns.
    m_pPanel->OnStartConvert();
    // Column 4 is the Result column; it names the count of pages without text only because this
    // file's outcome carries one.
    EXPECT_EQ(m_pPanel->FileList().CellText(0, 4), "Converted, 12 pages, 3 without text");
    // The count is written as "3 of 12" on its own line. It sits right after Number of Pages and
    // right before the PDF Security heading.
    EXPECT_TRUE(
        SummaryOfRow(0).contains("\tNumber of Pages: 12\n\tPages Without Text: 3 of 12\nPDF Security:"))
        << SummaryOfRow(0).toStdString();
    // The outcome for b.pdf leaves its count at the default, and the summary then shows no such
    // line.
    EXPECT_FALSE(SummaryOfRow(1).contains("Without Text"));
}

TEST_F(ConvertPanelTest, AClickShowsTheClickedFilesSummary)
{
    AddFiles({"a.pdf", "b.pdf"});
    std::vector<int> arrPagesTold;
    // The callback records the page count the panel passes on for each file it reads as valid; for
    // the invalid file it must stay silent.
    m_pPanel->SetSummaryPagesFn([&](int nPages) { arrPagesTold.push_back(nPages); });
    CCheckListCtrl& list = m_pPanel->FileList();
    const auto ClickRow = [&](int nRow) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(nRow, 1)).center());
    };

    ClickRow(0); // not a PDF: the report ends after its description heading
    const QString strA = m_dir.filePath("a.pdf");
    // A click asks for the file's facts once, with the full path of the clicked row.
    EXPECT_EQ(m_arrFactsAsked, std::vector<std::string>{strA.toStdString()});
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].strText, "Not a valid pdf file!");
    EXPECT_TRUE(
        m_pPanel->Summary().toPlainText().startsWith(strA + "\nSummary:\n\tFile Size: 0 KB (10 Bytes)\n"));
    EXPECT_TRUE(m_pPanel->Summary().toPlainText().endsWith("PDF Description:\n"));
    EXPECT_TRUE(arrPagesTold.empty());

    m_facts.bOk = true;
    // Version {1, 4} is shown as "1.4 (Acrobat 5.x)". The 612 x 792 point media box is shown at 96
    // pixels per 72 points, giving 612 * 96 / 72 = 816 and 792 * 96 / 72 = 1056.
    m_facts.version = {1, 4};
    m_facts.nPages = 12;
    m_facts.firstPageMediaBox = SPageBox{0, 0, 612, 792};
    ClickRow(1);
    const QString strText = m_pPanel->Summary().toPlainText();
    EXPECT_TRUE(strText.startsWith(m_dir.filePath("b.pdf") + "\n")) << strText.toStdString();
    // The second click replaces the first report; nothing is appended to it.
    EXPECT_FALSE(strText.contains(strA)) << "only the second report remains";
    EXPECT_TRUE(strText.contains("\tPDF Version: 1.4 (Acrobat 5.x) \n\tPage Size: 816 x 1056 Pixel\n"));
    // The full report ends on the Commenting line, with no trailing newline.
    EXPECT_TRUE(strText.endsWith("\tCommenting: Not Allowed"));
    // The page count is passed on exactly once, and only for the valid file.
    EXPECT_EQ(arrPagesTold, std::vector<int>{12});

    // The path in bold dark blue, the headings bold and underlined, the details regular.
    QTextCursor cursor(m_pPanel->Summary().document());
    const auto FormatAt = [&](const QString& strPiece) {
        // QTextCursor::charFormat gives the format of the character just before the cursor. Adding
        // one to the index puts the cursor after the piece's first character, so the format read
        // is that of the piece.
        cursor.setPosition(static_cast<int>(strText.indexOf(strPiece)) + 1);
        return cursor.charFormat();
    };
    EXPECT_EQ(FormatAt("b.pdf").fontWeight(), QFont::Bold);
    // The path is drawn in QColor(0, 0, 192), a dark blue.
    EXPECT_EQ(FormatAt("b.pdf").foreground().color(), QColor(0, 0, 192));
    EXPECT_TRUE(FormatAt("Summary:").fontUnderline());
    EXPECT_EQ(FormatAt("Summary:").fontWeight(), QFont::Bold);
    EXPECT_FALSE(FormatAt("File Size").fontUnderline());
    // The detail text is only required not to be bold; its exact weight is not checked.
    EXPECT_NE(FormatAt("File Size").fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatAt("PDF Security:").fontUnderline());
}

TEST_F(ConvertPanelTest, SummaryOfAPathThroughALinkAndItsParentReadsThatFile)
{
    // The link points at real/inner, so on disk link/.. is real and link/../doc.pdf is this file.
    // Read lexically, the same path would instead name doc.pdf directly under the test folder.
    const QString strReal = MakeFile("real/doc.pdf", 3);
    QDir(m_dir.path()).mkpath("real/inner");
    // The link must exist for the test to mean anything, so failing to create it stops the test.
    ASSERT_TRUE(QFile::link(m_dir.filePath("real/inner"), m_dir.filePath("link")));
    const QString strThroughLink = m_dir.filePath("link/../doc.pdf");
    m_dialogs.m_arrOpenFiles = QStringList{strThroughLink};
    m_pPanel->FileCommands().OnOpenFile();
    m_facts.bOk = true;
    CCheckListCtrl& list = m_pPanel->FileList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(0, 1)).center());

    ASSERT_EQ(m_arrFactsAsked.size(), 1u);
    // The panel passes the path on exactly as it was opened; it does not collapse "link/..".
    EXPECT_EQ(m_arrFactsAsked[0], strThroughLink.toStdString());
    std::error_code ec;
    // std::filesystem::equivalent compares the files on disk. The error_code form returns false
    // instead of throwing if either path cannot be resolved.
    EXPECT_TRUE(std::filesystem::equivalent(m_arrFactsAsked[0], strReal.toStdString(), ec));
    EXPECT_TRUE(m_pPanel->Summary().toPlainText().startsWith(strThroughLink + "\nSummary:\n"));
    // With no warning shown, the file behind the link was found and read.
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(ConvertPanelTest, SummaryMenuGreysCopyWithoutASelection)
{
    CSummaryEdit& summary = m_pPanel->Summary();
    summary.setPlainText(QStringLiteral("report"));
    // Enabled states are fixed when the menu is built, so the check after Select All builds a new
    // menu.
    std::unique_ptr<QMenu> pMenu = summary.MakeContextMenu();
    ASSERT_EQ(pMenu->actions().size(), 2);
    // The ampersand marks the mnemonic letter, so the text compared includes it.
    EXPECT_EQ(pMenu->actions()[0]->text(), "C&opy");
    EXPECT_FALSE(pMenu->actions()[0]->isEnabled());
    EXPECT_EQ(pMenu->actions()[1]->text(), "Select &All");
    pMenu->actions()[1]->trigger();
    EXPECT_EQ(summary.textCursor().selectedText(), "report");
    // Once text is selected, a newly built menu enables Copy.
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
    // The output path is 162 characters long: a leading slash, six copies of a 26-character folder
    // name, and "a.txt".
    report.strOutput = "/" + QString("a folder with a long name/").repeated(6).toStdString() + "a.txt";
    // The report for row 0 is handed straight to the host, as a converter would hand it during the
    // run started above.
    m_pPanel->Host().OnFileReported(0, report);
    CCheckListCtrl& list = m_pPanel->FileList();
    // The tooltip holds the whole result, with all three counts, and then the output path on a
    // second line.
    const QString strExpected = "Converted, 1234 pages, 56 without text, 7890 characters dropped\n" +
                                QString::fromStdString(report.strOutput);
    // TooltipToShow takes a point in viewport coordinates, here the centre of row 0's Result cell.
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
    // Needing a password keeps the same warning but adds a detail line. The flag is cleared before
    // the second click, so the password is the only difference between the two files.
    m_facts.bNeedsPassword = true;
    ClickRow(0);
    m_facts.bNeedsPassword = false;
    ClickRow(1);
    // The second expected message has no detail text at all.
    const std::vector<test::SRecordedMessage> arrExpected = {
        {"Not a valid pdf file!", EMessageButtons::Ok, EMessageIcon::Warning, "This file needs a password."},
        {"Not a valid pdf file!", EMessageButtons::Ok, EMessageIcon::Warning},
    };
    EXPECT_EQ(m_messages.Messages(), arrExpected);
    // A file that cannot be read has a report that stops after the PDF Description heading,
    // whatever the reason.
    EXPECT_TRUE(m_pPanel->Summary().toPlainText().endsWith("PDF Description:\n"));
}

} // namespace
} // namespace quillon
