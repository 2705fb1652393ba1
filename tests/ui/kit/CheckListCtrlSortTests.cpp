// CCheckListCtrl's header clicks that ask for a sort, rows reordered with their cells, check
// marks and highlight, and rows appended in one insertion.
#include "ui/kit/CheckListCtrlFixture.h"

namespace quillon {
namespace {

using test::CheckListCtrl;

// Each click on a data column emits exactly one sortRequested. A repeated click on the same column
// flips the order, and a click on a different column restarts at ascending (1 ascending,
// descending, ascending; then 3 ascending; then 1 ascending again). A click on column 0 emits
// nothing, leaves the indicator on section 1 descending and checks every row.
TEST_F(CheckListCtrl, HeaderClicksAskForASortAndShowItsIndicator)
{
    AddRows({"b", "a"});
    QSignalSpy spySort(&m_list, &CCheckListCtrl::sortRequested);
    const QHeaderView* pHeader = m_list.horizontalHeader();
    EXPECT_FALSE(pHeader->isSortIndicatorShown());
    const struct {
        int nClicked;
        int nColumn; // -1: no request
        Qt::SortOrder eOrder;
    } arrClicks[] = {
        {1, 1, Qt::AscendingOrder},   {1, 1, Qt::DescendingOrder}, {1, 1, Qt::AscendingOrder},
        {3, 3, Qt::AscendingOrder},   {1, 1, Qt::AscendingOrder},  {1, 1, Qt::DescendingOrder},
        {0, -1, Qt::DescendingOrder}, // ticks every row and leaves the order as it is
    };
    for (const auto& click : arrClicks) {
        // The count is taken before each click so the test can tell that a click emitted exactly
        // one signal or none.
        const qsizetype nBefore = spySort.count();
        ClickHeader(click.nClicked);
        if (click.nColumn >= 0) {
            ASSERT_EQ(spySort.count(), nBefore + 1) << click.nClicked;
            EXPECT_EQ(spySort.last()[0].toInt(), click.nColumn);
            EXPECT_EQ(spySort.last()[1].value<Qt::SortOrder>(), click.eOrder);
        } else {
            EXPECT_EQ(spySort.count(), nBefore);
        }
        EXPECT_TRUE(pHeader->isSortIndicatorShown());
        // After the column-0 click, the indicator must still show the last sorted column, which is
        // 1.
        EXPECT_EQ(pHeader->sortIndicatorSection(), click.nColumn >= 0 ? click.nColumn : 1);
        EXPECT_EQ(pHeader->sortIndicatorOrder(), click.eOrder);
        EXPECT_EQ(m_list.SortColumn(), pHeader->sortIndicatorSection());
        EXPECT_EQ(m_list.SortOrder(), click.eOrder);
    }
    EXPECT_EQ(Checks(), (std::vector<int>{1, 1}));
    EXPECT_EQ(Names(), "b,a") << "the owner moves the rows";

    // Column 1 was last descending, but after ClearSortIndicator, SortColumn is -1. So the next
    // click counts as a new sort and asks for ascending rather than flipping.
    m_list.ClearSortIndicator();
    EXPECT_FALSE(pHeader->isSortIndicatorShown());
    EXPECT_EQ(m_list.SortColumn(), -1);
    ClickHeader(1);
    EXPECT_EQ(spySort.last()[1].value<Qt::SortOrder>(), Qt::AscendingOrder) << "a new sort starts ascending";
}

TEST_F(CheckListCtrl, ReorderedRowsTakeTheirCellsChecksAndHighlight)
{
    AddRows({"a", "b", "c", "d"});
    // In Fatal mode the tester aborts the test as soon as the model reports an inconsistent change
    // while the rows move.
    QAbstractItemModelTester tester(m_list.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int nRow = 0; nRow < 4; ++nRow) {
        m_list.SetCellText(nRow, 2, QString::number(nRow));
        m_list.SetCellTooltip(nRow, 3, QStringLiteral("tip %1").arg(nRow));
    }
    m_list.SetRowCheck(1, 1);
    SelectRows({1, 3});
    m_list.selectionModel()->setCurrentIndex(m_list.model()->index(3, 2), QItemSelectionModel::NoUpdate);
    // The current index is on row 3, yet GetCurrentRow gives 1: it reports the first selected row.
    // The selection is rows 1 and 3, so it answers 1.
    ASSERT_EQ(m_list.GetCurrentRow(), 1);

    // Each entry names the old row that lands at that new position. Old row 3 ("d") becomes row 0,
    // and old row 2 ("c") becomes row 3. That is why CellText(0, 2) is "3" and CellTooltip(3, 3)
    // is "tip 2".
    m_list.ReorderRows({3, 1, 0, 2}); // d, b, a, c
    EXPECT_EQ(Names(), "d,b,a,c");
    EXPECT_EQ(ShownNames(), "d,b,a,c");
    EXPECT_EQ(m_list.CellText(0, 2), "3");
    EXPECT_EQ(m_list.CellTooltip(3, 3), "tip 2");
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(m_list.model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(m_list.GetCurrentRow(), 0) << "d, the first highlighted row now";
    std::vector<int> arrSelected;
    for (const QModelIndex& index : m_list.selectionModel()->selectedRows()) {
        arrSelected.push_back(index.row());
    }
    // selectedRows() returns no fixed order, so the rows are sorted before comparing. "b" and "d"
    // are now rows 1 and 0.
    std::sort(arrSelected.begin(), arrSelected.end());
    EXPECT_EQ(arrSelected, (std::vector<int>{0, 1}));
    // The current index followed "d" from (3, 2) to (0, 2) and kept its column.
    EXPECT_EQ(m_list.currentIndex(), m_list.model()->index(0, 2));
}

TEST_F(CheckListCtrl, AppendedRowsComeInOneInsertion)
{
    AddRows({"a"});
    QAbstractItemModelTester tester(m_list.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // rowsInserted carries the parent, the first row and the last row. One signal spanning rows 1
    // to 3 shows the three rows were inserted together.
    QSignalSpy spyInserted(m_list.model(), &QAbstractItemModel::rowsInserted);
    std::vector<CCheckListModel::SRow> arrRows(3);
    for (std::size_t i = 0; i < arrRows.size(); ++i) {
        arrRows[i].arrText[1] = QStringLiteral("n%1").arg(i);
        arrRows[i].arrTooltip[1] = QStringLiteral("tip n%1").arg(i);
        // Rows n0 and n2 are checked and n1 is not, giving checks 0,1,0,1 after the unchecked "a".
        arrRows[i].bChecked = i != 1;
    }
    m_list.AppendRows(arrRows);
    EXPECT_EQ(ShownNames(), "a,n0,n1,n2");
    ASSERT_EQ(spyInserted.count(), 1);
    EXPECT_EQ(spyInserted[0][1].toInt(), 1);
    EXPECT_EQ(spyInserted[0][2].toInt(), 3);
    EXPECT_EQ(m_list.CellTooltip(3, 1), "tip n2");
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0, 1}));
    // Not every row is checked, so the header shows the clear image.
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageClear);

    m_list.SetRowCheck(0, 1);
    // The rows are now a, n0, n1, n2 and another n0, all checked except n1, so the header stays
    // clear. Checking row 2 (n1) then makes all five checked, which only gives the ticked image if
    // the appended rows were counted.
    m_list.AppendRows(std::vector<CCheckListModel::SRow>(1, arrRows[0]));
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageClear);
    m_list.SetRowCheck(2, 1);
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageTicked) << "the check count took the appended rows";
}

} // namespace
} // namespace quillon
