// The file list's commands through the panel: adding, importing, dropping and removing files.
#include "ui/panel/ConvertPanelFixture.h"

namespace quillon {
namespace {

using test::ConvertPanelTest;

TEST_F(ConvertPanelTest, ColumnsAndCellsOfAddedFiles)
{
    const CCheckListCtrl& list = m_pPanel->FileList();
    // Before any run there is no Result column.
    ASSERT_EQ(list.GetColumnCount(), 4);
    // Column 0 holds the check boxes and has no header text.
    const char* arrHeaders[] = {"", "File Name", "File Size", "Creation Date"};
    // File Name takes the width inside the frame that the others leave.
    int nTotal = 0;
    for (int nColumn = 0; nColumn < 4; ++nColumn) {
        EXPECT_EQ(list.model()->headerData(nColumn, Qt::Horizontal).toString(), arrHeaders[nColumn]);
        nTotal += list.columnWidth(nColumn);
    }
    // The panel is 480 pixels wide, and the frame takes its width on each side.
    EXPECT_EQ(nTotal, 480 - 2 * list.frameWidth());
    // At 1023 bytes the size truncates to 0 KB, and at 1048576 bytes it is exactly 1,024 KB.
    m_dialogs.m_arrOpenFiles = QStringList{MakeFile("small.pdf", 1023), MakeFile("big.pdf", 1048576)};
    m_pPanel->FileCommands().OnOpenFile();
    ASSERT_EQ(RowNames(), (QStringList{"small.pdf", "big.pdf"}));
    EXPECT_EQ(list.CellText(0, 2), "0 KB");
    EXPECT_EQ(list.CellText(1, 2), "1,024 KB");
    const QRegularExpression date(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d\\d/\\d\\d/(\\d{4})$"));
    const QRegularExpressionMatch match = date.match(list.CellText(1, 3));
    ASSERT_TRUE(match.hasMatch()) << list.CellText(1, 3).toStdString();
    // The file was just made, so its creation year in the date cell should be the current year.
    EXPECT_EQ(match.captured(1).toInt(), QDate::currentDate().year());
    for (int nColumn = 1; nColumn <= 3; ++nColumn) {
        // Each of the three cells has a tooltip repeating its full text.
        EXPECT_EQ(list.CellTooltip(1, nColumn), list.CellText(1, nColumn));
    }
    // Added files come in ticked, and the header shows the ticked image once every row is ticked.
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
    // A single duplicate gets a message naming its path.
    EXPECT_EQ(m_messages.Messages()[0].strText, "File: " + strPdf + " have been imported!");
    EXPECT_EQ(m_messages.Messages()[0].buttons, EMessageButtons::Ok);
    // Adding files resets the status line to its waiting text.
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
    // The bare ".pdf" and the upper-case p2.PDF are imported. Within a folder the names sort
    // naturally, so p2 comes before p10, and each subfolder's files follow its parent's.
    for (const char* szName : {"tree/.pdf", "tree/p1.pdf", "tree/p2.PDF", "tree/p10.pdf", "tree/sub/s1.pdf",
                               "tree/sub/s2.pdf", "tree/sub/deeper/d.pdf"}) {
        arrExpected.push_back(m_dir.filePath(QString::fromLatin1(szName)).toStdString());
    }

    m_dialogs.m_strFolder = m_dir.filePath("tree") + "/";
    m_pPanel->FileCommands().OnImportDirectory();
    std::vector<std::string> arrFiles = m_pPanel->Files();
    for (std::string& path : arrFiles) {
        // The folder is given with a trailing slash, so the stored paths are normalised before
        // they are compared, which takes care of any doubled separator.
        path = std::filesystem::path(path).lexically_normal().string();
    }
    EXPECT_EQ(arrFiles, arrExpected);

    // A second import reports every file in one message and adds nothing.
    m_pPanel->FileCommands().OnImportDirectory();
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    // All seven duplicates are counted in one message, instead of one message each.
    EXPECT_TRUE(m_messages.Messages()[0].strText.startsWith("7 files have been imported already"))
        << m_messages.Messages()[0].strText.toStdString();
    EXPECT_EQ(m_pPanel->FileList().GetRowCount(), 7);
}

TEST_F(ConvertPanelTest, DropTakesNamesEndingInPdfAndRefusesFolders)
{
    // The folder's name ends in "pdf", yet a drop still refuses it because it is a folder.
    QDir(m_dir.path()).mkdir("folder.pdf");
    m_pPanel->SetStatusText(QStringLiteral("Convert Finished"));
    m_pPanel->FileCommands().OnDropFiles(QStringList{MakeFile("report.xpdf"), MakeFile("mypdf"),
                                                     m_dir.filePath("folder.pdf"), MakeFile("x.txt"),
                                                     MakeFile(".pdf")});
    // A name that is all extension has no title and no extension, so its name cell is empty.
    EXPECT_EQ(RowNames(), (QStringList{"report.xpdf", "mypdf", ""}));
    // Unlike Open File, a drop leaves the status line as it was.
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
    // Removing the current row also empties the summary, because that row was the one it
    // described.
    EXPECT_TRUE(m_pPanel->Summary().toPlainText().isEmpty());

    // The removed file may be added again.
    AddFiles({"b.pdf"});
    EXPECT_EQ(RowNames(), (QStringList{"a.pdf", "c.pdf", "b.pdf"}));
    EXPECT_TRUE(m_messages.Messages().empty());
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

    // The message names the first ten paths, then counts the rest, after a blank line.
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
             // With one duplicate and one new file, the message names the one path, and new.pdf is
             // added.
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
    // The twelve first files plus new.pdf.
    EXPECT_EQ(m_pPanel->FileList().GetRowCount(), 13);
}

} // namespace
} // namespace quillon
