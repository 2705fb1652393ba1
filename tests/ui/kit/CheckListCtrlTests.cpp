// CCheckListCtrl's rows and their cells, tooltips, the empty-list hint read back from a grab,
// rows added while drawing is locked, and the columns' widths.
#include "ui/kit/CheckListCtrlFixture.h"

namespace quillon {
namespace {

using test::CheckListCtrl;
using test::kColumnWidths;

// InsertRow clamps the index to the range 0 to the row count. Traced from empty: a at 0; b at 5
// goes to 1; c at -3 goes to 0 (c,a,b); d at 1 (c,d,a,b); e at 4, which equals the count, appends;
// f at 2 gives c,d,f,a,b,e.
TEST_F(CheckListCtrl, RowsKeepInsertionOrderAndInsertRowReturnsTheClampedIndex)
{
    struct SStep {
        int nInsertAt;
        int nExpectedIndex;
        const char* pszName;
    };
    const SStep arrSteps[] = {{0, 0, "a"}, {5, 1, "b"}, {-3, 0, "c"}, {1, 1, "d"}, {4, 4, "e"}, {2, 2, "f"}};
    for (const SStep& step : arrSteps) {
        const int nIndex = m_list.InsertRow(step.nInsertAt);
        EXPECT_EQ(nIndex, step.nExpectedIndex) << step.pszName;
        // A new row always starts unchecked.
        EXPECT_EQ(m_list.GetRowCheck(nIndex), 0) << step.pszName;
        m_list.SetCellText(nIndex, 1, step.pszName);
    }
    const std::string strExpected = "c,d,f,a,b,e";
    EXPECT_EQ(Names(), strExpected);
    EXPECT_EQ(ShownNames(), strExpected);

    // The header never sorts by itself: its owner moves the rows (CheckListCtrlSortTests.cpp).
    ClickHeader(1);
    // Header clicks on data columns only ask for a sort, so the shown order must not change.
    ClickHeader(2);
    EXPECT_EQ(ShownNames(), strExpected);
}

TEST_F(CheckListCtrl, OutOfRangeCallsChangeNothing)
{
    AddRows({"a", "b"});
    m_list.SetCellTooltip(0, 1, "tip a");
    m_list.SetRowCheck(1, 1);
    // An insertion is accepted only at the current column count. With four columns, 5 is refused
    // and 4 is accepted. GetColumnCount of 5 shows that the second insertion at 5 was refused as
    // well.
    m_list.InsertColumn(5, "Skipped", Qt::AlignLeft, 50); // not the next column
    m_list.InsertColumn(4, "Fifth", Qt::AlignLeft, 50);
    m_list.InsertColumn(5, "Sixth", Qt::AlignLeft, 50); // one too many
    ASSERT_EQ(m_list.GetColumnCount(), 5);

    struct SCell {
        int nRow;
        int nColumn;
    };
    // The cells are out of range in turn: row -1, row 2 (equal to the row count), column -1,
    // column 5 (equal to the column count), and both far out.
    const SCell arrCells[] = {{-1, 1}, {2, 1}, {0, -1}, {0, 5}, {100, 100}};
    for (const SCell& cell : arrCells) {
        m_list.SetCellText(cell.nRow, cell.nColumn, "x");
        m_list.SetCellTooltip(cell.nRow, cell.nColumn, "x");
        // Reads at an invalid cell give an empty string rather than failing, and the writes before
        // them must leave the real cells untouched.
        EXPECT_TRUE(m_list.CellText(cell.nRow, cell.nColumn).isEmpty()) << cell.nRow << "," << cell.nColumn;
        EXPECT_TRUE(m_list.CellTooltip(cell.nRow, cell.nColumn).isEmpty())
            << cell.nRow << "," << cell.nColumn;
    }
    for (const int nRow : {-1, 2, 100}) {
        m_list.SetRowCheck(nRow, 1);
        // GetRowCheck returns -1 for a row out of range, which tells it apart from unchecked (0).
        EXPECT_EQ(m_list.GetRowCheck(nRow), -1) << nRow;
        m_list.DeleteRow(nRow);
    }
    EXPECT_EQ(Names(), "a,b");
    EXPECT_EQ(m_list.CellTooltip(0, 1), "tip a");
    EXPECT_TRUE(m_list.CellTooltip(1, 1).isEmpty());
    EXPECT_EQ(Checks(), std::vector<int>({0, 1}));
    // Only one of the two rows is checked, so the header stays clear.
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageClear);
}

TEST_F(CheckListCtrl, DeleteRowMovesLaterRowsUpWithTheirCellsChecksAndHighlight)
{
    AddRows({"a", "b", "c", "d"});
    for (int nRow = 0; nRow < 4; ++nRow) {
        m_list.SetCellText(nRow, 3, QString("state %1").arg(nRow));
        m_list.SetCellTooltip(nRow, 1, QString("tip %1").arg(nRow));
        // Every row is checked except "b", which is the row deleted next.
        m_list.SetRowCheck(nRow, nRow == 1 ? 0 : 1);
    }
    SelectRows({2});

    m_list.DeleteRow(1);

    EXPECT_EQ(Names(), "a,c,d");
    EXPECT_EQ(ShownNames(), "a,c,d");
    EXPECT_EQ(m_list.CellText(1, 3), "state 2");
    EXPECT_EQ(m_list.CellTooltip(2, 1), "tip 3");
    EXPECT_EQ(Checks(), std::vector<int>({1, 1, 1}));
    // The selected row "c" moved from 2 to 1, and the current row followed it.
    EXPECT_EQ(m_list.GetCurrentRow(), 1);
    // Deleting does not look at the header; the next check change does, and finds every
    // remaining row checked.
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageClear);
    // Setting row 0 to checked again is the check change that makes the header recount.
    m_list.SetRowCheck(0, 1);
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageTicked);

    // A deleted checked row leaves the count too.
    m_list.DeleteRow(0);
    // The off-and-on toggle forces a recount over "c" and "d", both checked. Ticked is the right
    // result only if the deleted "a" left the count.
    m_list.SetRowCheck(0, 0);
    m_list.SetRowCheck(0, 1);
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageTicked);

    // Deleting the highlighted row highlights no other.
    m_list.DeleteRow(0);
    EXPECT_EQ(Names(), "d");
    // No row is selected any more, so GetCurrentRow gives -1.
    EXPECT_EQ(m_list.GetCurrentRow(), -1);
}

TEST_F(CheckListCtrl, TooltipShowsAtMostItsFirst79CharactersAndNeverInColumnZero)
{
    AddRows({"a"});
    // The 21-character segment repeated five times gives 105 characters.
    const QString strLong = QString("/home/user/documents/").repeated(5); // 105 characters
    // str79 is the limit exactly. The long tooltip must be cut down to it, and one already 79 long
    // must come back unchanged.
    const QString str79 = strLong.left(79);
    m_list.SetCellTooltip(0, 0, "check box tip");
    m_list.SetCellTooltip(0, 1, strLong);
    m_list.SetCellTooltip(0, 2, str79);
    struct SCase {
        QPoint pt;
        QString strExpected;
    };
    // This point is 20 pixels below the only row, where no cell lies, so no tooltip is expected
    // there.
    const QPoint ptBelowRows(CellCentre(0, 1).x(),
                             m_list.visualRect(m_list.model()->index(0, 1)).bottom() + 20);
    // Column 0 has a tooltip set but shows none. Column 3 has none set. Both the long and the
    // exact-79 tooltips give str79.
    const std::vector<SCase> arrCases = {
        {CellCentre(0, 0), QString()}, {CellCentre(0, 1), str79}, {CellCentre(0, 2), str79},
        {CellCentre(0, 3), QString()}, {ptBelowRows, QString()},
    };
    for (const SCase& c : arrCases) {
        EXPECT_EQ(m_list.TooltipToShow(c.pt), c.strExpected) << c.pt.x() << "," << c.pt.y();
    }
    m_list.SetCellTooltip(0, 2, "short");
    EXPECT_EQ(m_list.TooltipToShow(CellCentre(0, 2)), "short");
}

TEST_F(CheckListCtrl, AColumnWithATooltipSourceAsksItForEveryRowAndKeepsNone)
{
    AddRows({"a", "b"});
    m_list.SetCellTooltip(1, 3, "kept before");
    m_list.SetCellTooltip(0, 2, "a size");
    std::vector<int> arrAsked;
    m_list.SetColumnTooltips(3, [&arrAsked](int nRow) {
        arrAsked.push_back(nRow);
        return QString("/out/row-%1/").arg(nRow).repeated(8);
    });
    m_list.SetColumnTooltips(CCheckListCtrl::kMaxColumns, [](int) { return QString("never"); });
    m_list.SetCellTooltip(0, 3, "ignored");
    EXPECT_EQ(m_list.CellTooltip(0, 3), QString("/out/row-0/").repeated(8));
    EXPECT_EQ(m_list.CellTooltip(1, 3), QString("/out/row-1/").repeated(8)) << "what was kept is passed over";
    EXPECT_EQ(m_list.TooltipToShow(CellCentre(1, 3)), QString("/out/row-1/").repeated(8)) << "shown whole";
    EXPECT_TRUE(m_list.CellTooltip(2, 3).isEmpty());
    EXPECT_EQ(arrAsked, std::vector<int>({0, 1, 1})) << "never for a row out of range";
    EXPECT_EQ(m_list.CellTooltip(0, 2), "a size") << "other columns keep their own";
}

// Pixels of the hint's red text, antialiased edges included.
bool IsHintPixel(QRgb px)
{
    // With red text on a white base, blended edge pixels keep red high while green and blue rise
    // towards 255. Below 120 accepts pixels that are roughly more than half red.
    return qRed(px) > 150 && qGreen(px) < 120 && qBlue(px) < 120;
}

QRect HintPixels(const QImage& img)
{
    QRect rcHint;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (IsHintPixel(img.pixel(x, y))) {
                // The union of 1x1 rects grows to the bounding box of every hint pixel. If none is
                // found, the result stays a null rect.
                rcHint |= QRect(x, y, 1, 1);
            }
        }
    }
    return rcHint;
}

TEST_F(CheckListCtrl, HintIsPaintedOnlyWhileTheListIsEmpty)
{
    QPalette pal = m_list.palette();
    // The hint is expected to paint in the WindowText colour, so red text on the white Base is
    // what HintPixels finds.
    pal.setColor(QPalette::WindowText, Qt::red);
    pal.setColor(QPalette::Base, Qt::white);
    m_list.setPalette(pal);
    // The hint keeps the application's font whatever the list's own.
    QFont fontBig = m_list.font();
    // The list's own font is 60 pixels. The bounds below use the application font's metrics, so
    // the test fails if the hint took the list's font.
    fontBig.setPixelSize(60);
    m_list.setFont(fontBig);
    const QFontMetrics fmApp(QApplication::font());
    m_list.SetEmptyHint("Add PDF files");

    auto grabViewport = [this] {
        return m_list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage imgEmpty = grabViewport();
    const QRect rcHint = HintPixels(imgEmpty);
    ASSERT_FALSE(rcHint.isNull());
    EXPECT_GE(rcHint.top(), 10);
    EXPECT_LT(rcHint.top(), 10 + fmApp.height());
    EXPECT_LE(rcHint.height(), fmApp.height());
    // The left and right margins differ by at most 3 pixels, so the hint is centred across the
    // viewport.
    EXPECT_NEAR(rcHint.left(), imgEmpty.width() - 1 - rcHint.right(), 3);
    EXPECT_EQ(imgEmpty.pixel(imgEmpty.width() - 1, 10), QColor(Qt::white).rgb());

    AddRows({"a"});
    EXPECT_TRUE(HintPixels(grabViewport()).isNull());
    m_list.DeleteAllRows();
    // After DeleteAllRows the hint comes back in exactly the same place.
    EXPECT_EQ(HintPixels(grabViewport()), rcHint);

    // A hint wider than the list wraps onto more lines, inside the list.
    m_list.resize(160, 300);
    m_list.SetEmptyHint("Choose Open File or Import Directory to add PDF files to convert");
    const QImage imgNarrow = grabViewport();
    const QRect rcWrapped = HintPixels(imgNarrow);
    // More than two line heights at 160 pixels wide shows the hint wrapped onto at least three
    // lines. The left and right checks keep it inside the viewport.
    EXPECT_GT(rcWrapped.height(), 2 * fmApp.height());
    EXPECT_GE(rcWrapped.left(), 0);
    EXPECT_LT(rcWrapped.right(), imgNarrow.width());
}

TEST_F(CheckListCtrl, ColumnsKeepTheWidthsTheyWereGiven)
{
    AddRows({"a"});
    // The list is widened to 700 pixels and emptied. Neither the spare width nor the return to the
    // empty hint may stretch any column.
    m_list.resize(700, 300);
    m_list.DeleteAllRows();
    for (int nColumn = 0; nColumn < 4; ++nColumn) {
        EXPECT_EQ(m_list.horizontalHeader()->sectionSize(nColumn), kColumnWidths[nColumn]) << nColumn;
    }
}

} // namespace
} // namespace quillon
