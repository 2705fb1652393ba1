// Sorting the file list: the orders of each column without windows, then header clicks on the
// panel that move every row's data, and a run that converts the ticked rows as they are shown.
#include "ui/panel/ConvertPanelFixture.h"
#include "ui/panel/FileListCells.h"
#include "ui/panel/FileListOrder.h"

namespace quillon {
namespace {

using test::ConvertPanelTest;
using Rows = std::vector<std::size_t>;

std::tm Calendar(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    std::tm time{};
    time.tm_year = nYear - 1900;
    time.tm_mon = nMonth - 1;
    time.tm_mday = nDay;
    time.tm_hour = nHour;
    time.tm_min = nMinute;
    time.tm_sec = nSecond;
    return time;
}

// Sizes and dates whose shown texts sort otherwise than their values ("10 KB" before "9 KB",
// "08:00:00 06/30/2025" before "23:00:00 01/01/2025"), names that sort otherwise as plain text.
CListedFiles SortFixture()
{
    CListedFiles files;
    files.Add("/d/file10.pdf", {10240, CalendarNumber(Calendar(2025, 6, 30, 8, 0, 0))});
    files.Add("/d/file2.pdf", {9216, CalendarNumber(Calendar(2025, 1, 1, 23, 0, 0))});
    files.Add("/e/File1.pdf", {100000, CalendarNumber(std::nullopt)});
    files.Add("/a/file2.pdf", {9216, CalendarNumber(Calendar(2024, 12, 31, 23, 59, 59))});
    return files;
}

SFileReport Told(const std::string& path, EReportOutcome eOutcome, int nPages)
{
    SFileReport report;
    report.strInput = path;
    report.eOutcome = eOutcome;
    report.nPages = nPages;
    return report;
}

TEST(FileListOrderTest, EachColumnSortsByItsValueAndReversesExactly)
{
    CListedFiles files = SortFixture();
    files.CollectRunFiles([](std::size_t nRow) { return nRow != 2; }); // File1 gets no result
    files.SetResult(0, Told("/d/file10.pdf", EReportOutcome::NotPdf, 0));
    files.SetResult(1, Told("/d/file2.pdf", EReportOutcome::Converted, 12));
    files.SetResult(2, Told("/a/file2.pdf", EReportOutcome::Converted, 2));
    const struct {
        EListOrder eOrder;
        Rows arrAscending;
    } arrCases[] = {
        // 'F' before 'f'; equal names go by their paths.
        {EListOrder::Name, {2, 3, 1, 0}},
        {EListOrder::Size, {3, 1, 0, 2}},
        // An unknown date comes first.
        {EListOrder::Created, {2, 3, 1, 0}},
        // Converted before skipped, "2 pages" before "12 pages", no result last.
        {EListOrder::Result, {3, 1, 0, 2}},
    };
    for (const auto& c : arrCases) {
        EXPECT_EQ(SortedRows(files, c.eOrder, false), c.arrAscending) << static_cast<int>(c.eOrder);
        EXPECT_EQ(SortedRows(files, c.eOrder, true), Rows(c.arrAscending.rbegin(), c.arrAscending.rend()))
            << static_cast<int>(c.eOrder);
    }
}

class FileListSortTest : public ConvertPanelTest {
protected:
    void ClickHeader(int nColumn)
    {
        QHeaderView* pHeader = m_pPanel->FileList().horizontalHeader();
        const QPoint pt(pHeader->sectionViewportPosition(nColumn) + pHeader->sectionSize(nColumn) / 2,
                        pHeader->height() / 2);
        QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, {}, pt);
    }

    std::string PathOf(const QString& strName) const { return m_dir.filePath(strName).toStdString(); }

    std::vector<std::string> PathsOf(const QStringList& arrNames) const
    {
        std::vector<std::string> arrPaths;
        for (const QString& strName : arrNames) {
            arrPaths.push_back(PathOf(strName));
        }
        return arrPaths;
    }
};

TEST_F(FileListSortTest, HeaderClicksSortTheRowsWithTheirDataAndARunFollowsTheShownOrder)
{
    CCheckListCtrl& list = m_pPanel->FileList();
    m_dialogs.m_arrOpenFiles =
        QStringList{MakeFile("file10.pdf", 5 * 1024), MakeFile("file2.pdf", 40 * 1024),
                    MakeFile("file1.pdf", 300 * 1024), MakeFile("File3.pdf", 9 * 1024)};
    m_pPanel->FileCommands().OnOpenFile();
    list.SetRowCheck(0, 0); // file10.pdf
    SelectOnly(1);          // file2.pdf
    const QString strSizeOfFile2 = list.CellText(1, 2);

    ClickHeader(1);
    EXPECT_EQ(RowNames(), (QStringList{"File3.pdf", "file1.pdf", "file2.pdf", "file10.pdf"}));
    EXPECT_EQ(m_pPanel->Files(), PathsOf(RowNames()));
    EXPECT_EQ(Checks(), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(m_pPanel->GetCurrentRow(), 2);
    EXPECT_EQ(list.CellText(2, 2), strSizeOfFile2);
    EXPECT_EQ(list.CellTooltip(2, 1), "file2.pdf");
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), 1);

    ClickHeader(1);
    EXPECT_EQ(RowNames(), (QStringList{"file10.pdf", "file2.pdf", "file1.pdf", "File3.pdf"}));
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    // By bytes: "9 KB" after "40 KB" and "300 KB" as text.
    ClickHeader(2);
    EXPECT_EQ(RowNames(), (QStringList{"file10.pdf", "File3.pdf", "file2.pdf", "file1.pdf"}));
    EXPECT_EQ(m_pPanel->Files(), PathsOf(RowNames()));

    m_pPanel->OnStartConvert();
    EXPECT_EQ(m_converter.ConvertedFiles(), PathsOf({"File3.pdf", "file2.pdf", "file1.pdf"}));
    EXPECT_EQ(list.CellText(1, 4), list.CellText(2, 4));
    EXPECT_FALSE(list.CellText(1, 4).isEmpty());
}

TEST_F(FileListSortTest, TheResultColumnSortsByOutcomeThenWords)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf", "d.pdf"});
    CCheckListCtrl& list = m_pPanel->FileList();
    list.SetRowCheck(3, 0);
    m_converter.SetOutcome(PathOf("a.pdf"), {EFileResult::NotValidPdf});
    m_options.m_nReportProblems = 1;
    m_pPanel->OnStartConvert();
    ASSERT_EQ(list.GetColumnCount(), 5);

    ClickHeader(4);
    EXPECT_EQ(RowNames(), (QStringList{"b.pdf", "c.pdf", "a.pdf", "d.pdf"}));
    EXPECT_TRUE(list.CellText(2, 4).startsWith("Skipped")) << list.CellText(2, 4).toStdString();
    EXPECT_TRUE(list.CellText(3, 4).isEmpty());
    // The tooltip comes from the listed files' account, the text from the list: both moved.
    for (int nRow = 0; nRow < 3; ++nRow) {
        EXPECT_EQ(list.CellTooltip(nRow, 4).section(u'\n', 0, 0), list.CellText(nRow, 4)) << nRow;
    }
    ClickHeader(4);
    EXPECT_EQ(RowNames(), (QStringList{"d.pdf", "a.pdf", "c.pdf", "b.pdf"}));

    // Edit > Tick Failed Items finds the skipped file where it went.
    m_pPanel->FileCommands().OnTickFailedItems();
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0, 0}));
}

// Sorting goes on during a run: each result still reaches its file's row, and the run keeps the
// order it started with.
TEST_F(FileListSortTest, SortingDuringARunKeepsEachResultOnItsRow)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    CCheckListCtrl& list = m_pPanel->FileList();
    m_converter.SetOutcome(PathOf("b.pdf"), {EFileResult::NotValidPdf});
    m_options.m_nReportProblems = 1;
    m_converter.CloseGate();
    QStringList arrSortedDuringRun;
    DuringRun([&] {
        ClickHeader(1);
        ClickHeader(1);
        arrSortedDuringRun = RowNames();
        m_converter.OpenGate();
    });
    m_pPanel->OnStartConvert();
    EXPECT_EQ(arrSortedDuringRun, (QStringList{"c.pdf", "b.pdf", "a.pdf"}));
    EXPECT_EQ(m_converter.ConvertedFiles(), PathsOf({"a.pdf", "c.pdf"}));
    EXPECT_EQ(RowNames(), (QStringList{"c.pdf", "b.pdf", "a.pdf"}));
    EXPECT_TRUE(list.CellText(0, 4).startsWith("Converted")) << list.CellText(0, 4).toStdString();
    EXPECT_TRUE(list.CellText(1, 4).startsWith("Skipped")) << list.CellText(1, 4).toStdString();
    EXPECT_TRUE(list.CellText(2, 4).startsWith("Converted")) << list.CellText(2, 4).toStdString();
}

} // namespace
} // namespace quillon
