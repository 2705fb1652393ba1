// CCheckListCtrl on the offscreen platform: rows and their cells, the row check boxes and
// the header box, presses in the rows, the highlight, tooltips, the empty-list hint read
// back from a grab, and rows added while drawing is locked.
#include "ui/kit/CheckListCtrl.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace quillon {
namespace {

const std::vector<int> kColumnWidths = {24, 160, 60, 110};

class CheckListCtrl : public testing::Test {
protected:
    void SetUp() override
    {
        m_list.resize(420, 300);
        m_list.InsertColumn(0, QString(), Qt::AlignLeft, kColumnWidths[0]);
        m_list.InsertColumn(1, "Name", Qt::AlignLeft, kColumnWidths[1]);
        m_list.InsertColumn(2, "Pages", Qt::AlignRight, kColumnWidths[2]);
        m_list.InsertColumn(3, "State", Qt::AlignLeft, kColumnWidths[3]);
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }

    // Appends one row per name, the name in column 1, unchecked.
    void AddRows(const QStringList& arrNames)
    {
        for (const QString& strName : arrNames) {
            m_list.SetCellText(m_list.InsertRow(m_list.GetRowCount()), 1, strName);
        }
    }

    // Column 1 of every row, joined by commas.
    std::string Names() const
    {
        QStringList arrNames;
        for (int nRow = 0; nRow < m_list.GetRowCount(); ++nRow) {
            arrNames << m_list.CellText(nRow, 1);
        }
        return arrNames.join(',').toStdString();
    }

    // What the view itself shows in column 1.
    std::string ShownNames() const
    {
        QStringList arrNames;
        for (int nRow = 0; nRow < m_list.model()->rowCount(); ++nRow) {
            arrNames << m_list.model()->index(nRow, 1).data().toString();
        }
        return arrNames.join(',').toStdString();
    }

    std::vector<int> Checks() const
    {
        std::vector<int> arrChecks;
        for (int nRow = 0; nRow < m_list.GetRowCount(); ++nRow) {
            arrChecks.push_back(m_list.GetRowCheck(nRow));
        }
        return arrChecks;
    }

    QPoint CellCentre(int nRow, int nColumn) const
    {
        return m_list.visualRect(m_list.model()->index(nRow, nColumn)).center();
    }

    void SelectRows(const std::vector<int>& arrRows)
    {
        m_list.clearSelection();
        for (const int nRow : arrRows) {
            m_list.selectionModel()->select(m_list.model()->index(nRow, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    void ClickHeader(int nSection)
    {
        QHeaderView* pHeader = m_list.horizontalHeader();
        const QPoint pt(pHeader->sectionViewportPosition(nSection) + pHeader->sectionSize(nSection) / 2,
                        pHeader->height() / 2);
        QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, {}, pt);
    }

    CCheckListCtrl m_list;
};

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
        EXPECT_EQ(m_list.GetRowCheck(nIndex), 0) << step.pszName;
        m_list.SetCellText(nIndex, 1, step.pszName);
    }
    const std::string strExpected = "c,d,f,a,b,e";
    EXPECT_EQ(Names(), strExpected);
    EXPECT_EQ(ShownNames(), strExpected);

    // The header never sorts.
    ClickHeader(1);
    ClickHeader(2);
    EXPECT_EQ(ShownNames(), strExpected);
}

TEST_F(CheckListCtrl, OutOfRangeCallsChangeNothing)
{
    AddRows({"a", "b"});
    m_list.SetCellTooltip(0, 1, "tip a");
    m_list.SetRowCheck(1, 1);
    m_list.InsertColumn(5, "Skipped", Qt::AlignLeft, 50); // not the next column
    m_list.InsertColumn(4, "Fifth", Qt::AlignLeft, 50);
    m_list.InsertColumn(5, "Sixth", Qt::AlignLeft, 50); // one too many
    ASSERT_EQ(m_list.GetColumnCount(), 5);

    struct SCell {
        int nRow;
        int nColumn;
    };
    const SCell arrCells[] = {{-1, 1}, {2, 1}, {0, -1}, {0, 5}, {100, 100}};
    for (const SCell& cell : arrCells) {
        m_list.SetCellText(cell.nRow, cell.nColumn, "x");
        m_list.SetCellTooltip(cell.nRow, cell.nColumn, "x");
        EXPECT_TRUE(m_list.CellText(cell.nRow, cell.nColumn).isEmpty()) << cell.nRow << "," << cell.nColumn;
        EXPECT_TRUE(m_list.CellTooltip(cell.nRow, cell.nColumn).isEmpty())
            << cell.nRow << "," << cell.nColumn;
    }
    for (const int nRow : {-1, 2, 100}) {
        m_list.SetRowCheck(nRow, 1);
        EXPECT_EQ(m_list.GetRowCheck(nRow), -1) << nRow;
        m_list.DeleteRow(nRow);
    }
    EXPECT_EQ(Names(), "a,b");
    EXPECT_EQ(m_list.CellTooltip(0, 1), "tip a");
    EXPECT_TRUE(m_list.CellTooltip(1, 1).isEmpty());
    EXPECT_EQ(Checks(), std::vector<int>({0, 1}));
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageClear);
}

TEST_F(CheckListCtrl, HeaderBoxIsTickedExactlyWhenEveryRowIsChecked)
{
    AddRows({"a", "b", "c"});
    ASSERT_EQ(m_list.HeaderCheckImage(), kHeaderImageClear);
    struct SStep {
        int nRow;
        int nState;
        int nExpectedImage;
    };
    const SStep arrSteps[] = {
        {0, 1, kHeaderImageClear},  {1, 1, kHeaderImageClear}, {2, 1, kHeaderImageTicked},
        {2, 1, kHeaderImageTicked}, {1, 0, kHeaderImageClear}, {1, 0, kHeaderImageClear},
        {1, 7, kHeaderImageTicked}, {0, 0, kHeaderImageClear}, {0, 1, kHeaderImageTicked},
    };
    for (size_t i = 0; i < std::size(arrSteps); ++i) {
        m_list.SetRowCheck(arrSteps[i].nRow, arrSteps[i].nState);
        EXPECT_EQ(m_list.HeaderCheckImage(), arrSteps[i].nExpectedImage) << "step " << i;
    }
    EXPECT_EQ(Checks(), std::vector<int>({1, 1, 1}));
}

TEST_F(CheckListCtrl, HeaderBoxClickSetsOrClearsEveryRowInOneNotification)
{
    AddRows({"a", "b", "c", "d"});
    m_list.SetRowCheck(1, 1);
    QSignalSpy spyChanged(m_list.model(), &QAbstractItemModel::dataChanged);

    ClickHeader(0);
    EXPECT_EQ(Checks(), std::vector<int>({1, 1, 1, 1}));
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageTicked);
    ASSERT_EQ(spyChanged.count(), 1);
    EXPECT_EQ(spyChanged[0][0].toModelIndex(), m_list.model()->index(0, 0));
    EXPECT_EQ(spyChanged[0][1].toModelIndex(), m_list.model()->index(3, 0));

    ClickHeader(0);
    EXPECT_EQ(Checks(), std::vector<int>({0, 0, 0, 0}));
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageClear);
    EXPECT_EQ(spyChanged.count(), 2);

    // The count behind the header follows the bulk change: checking all but one row
    // one by one leaves the box clear, the last one ticks it.
    for (int nRow = 0; nRow < 3; ++nRow) {
        m_list.SetRowCheck(nRow, 1);
    }
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageClear);
    m_list.SetRowCheck(3, 1);
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageTicked);

    // Other headers leave the checks alone; emptying the list keeps the image.
    ClickHeader(2);
    EXPECT_EQ(Checks(), std::vector<int>({1, 1, 1, 1}));
    m_list.DeleteAllRows();
    EXPECT_EQ(m_list.GetRowCount(), 0);
    EXPECT_EQ(m_list.model()->rowCount(), 0);
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageTicked);
}

TEST_F(CheckListCtrl, PressInTheRowsTogglesOnlyInColumnZeroThenHighlightsAndReports)
{
    AddRows({"a", "b", "c"});
    struct SCase {
        Qt::MouseButton nButton;
        int nRow;
        int nColumn;
        bool bToggles;
    };
    const SCase arrCases[] = {
        {Qt::LeftButton, 1, 0, true},
        {Qt::LeftButton, 2, 2, false},
        {Qt::LeftButton, 0, 3, false},
        {Qt::RightButton, 2, 0, false},
    };
    for (const SCase& c : arrCases) {
        SelectRows({});
        const std::vector<int> arrBefore = Checks();
        std::vector<int> arrRowsAtSignal;
        const QMetaObject::Connection conn = QObject::connect(&m_list, &CCheckListCtrl::listClicked, [&] {
            arrRowsAtSignal.push_back(m_list.GetCurrentRow());
        });
        QSignalSpy spyToggled(&m_list, &CCheckListCtrl::rowCheckClicked);

        QTest::mouseClick(m_list.viewport(), c.nButton, {}, CellCentre(c.nRow, c.nColumn));
        QObject::disconnect(conn);

        std::vector<int> arrExpected = arrBefore;
        if (c.bToggles) {
            arrExpected[c.nRow] = 1 - arrExpected[c.nRow];
        }
        EXPECT_EQ(Checks(), arrExpected) << c.nRow << "," << c.nColumn;
        EXPECT_EQ(arrRowsAtSignal, std::vector<int>({c.nRow})) << c.nRow << "," << c.nColumn;
        EXPECT_EQ(m_list.selectionModel()->selectedRows().size(), 1);
        ASSERT_EQ(spyToggled.count(), c.bToggles ? 1 : 0);
        if (c.bToggles) {
            EXPECT_EQ(spyToggled[0][0].toInt(), c.nRow);
        }
    }
}

TEST_F(CheckListCtrl, QuickSecondClickOnACheckBoxTogglesAgain)
{
    AddRows({"a", "b"});
    QSignalSpy spyClicked(&m_list, &CCheckListCtrl::listClicked);
    const QPoint pt = CellCentre(1, 0);
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, pt);
    EXPECT_EQ(m_list.GetRowCheck(1), 1);
    QTest::mouseDClick(m_list.viewport(), Qt::LeftButton, {}, pt);
    QTest::mouseRelease(m_list.viewport(), Qt::LeftButton, {}, pt);
    EXPECT_EQ(m_list.GetRowCheck(1), 0);
    EXPECT_EQ(spyClicked.count(), 2);
    EXPECT_EQ(m_list.GetCurrentRow(), 1);
}

TEST_F(CheckListCtrl, PlainPressOnAHighlightedRowLeavesOnlyThatRowHighlightedBeforeReporting)
{
    AddRows({"a", "b", "c", "d"});
    SelectRows({0, 1, 2});
    int nSelectedAtSignal = -1;
    QObject::connect(&m_list, &CCheckListCtrl::listClicked, [&] {
        nSelectedAtSignal = static_cast<int>(m_list.selectionModel()->selectedRows().size());
    });
    QTest::mousePress(m_list.viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_EQ(nSelectedAtSignal, 1);
    EXPECT_EQ(m_list.GetCurrentRow(), 2);
    QTest::mouseRelease(m_list.viewport(), Qt::LeftButton, {}, CellCentre(2, 1));

    // Ctrl+press adds to the highlight as usual.
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(0, 1));
    EXPECT_EQ(m_list.selectionModel()->selectedRows().size(), 2);
    EXPECT_EQ(m_list.GetCurrentRow(), 0);
}

TEST_F(CheckListCtrl, CurrentRowIsTheFirstHighlightedRowInRowOrder)
{
    AddRows({"a", "b", "c", "d", "e", "f", "g", "h"});
    struct SCase {
        std::vector<int> arrSelected;
        int nExpected;
    };
    const std::vector<SCase> arrCases = {
        {{}, -1}, {{3}, 3}, {{5, 2, 7}, 2}, {{7, 6, 5, 4, 1}, 1}, {{0, 7}, 0},
    };
    for (const SCase& c : arrCases) {
        SelectRows(c.arrSelected);
        EXPECT_EQ(m_list.GetCurrentRow(), c.nExpected) << c.arrSelected.size();
    }
    m_list.selectAll();
    EXPECT_EQ(m_list.GetCurrentRow(), 0);
    m_list.clearSelection();
    EXPECT_EQ(m_list.GetCurrentRow(), -1);
}

TEST_F(CheckListCtrl, DeleteRowMovesLaterRowsUpWithTheirCellsChecksAndHighlight)
{
    AddRows({"a", "b", "c", "d"});
    for (int nRow = 0; nRow < 4; ++nRow) {
        m_list.SetCellText(nRow, 3, QString("state %1").arg(nRow));
        m_list.SetCellTooltip(nRow, 1, QString("tip %1").arg(nRow));
        m_list.SetRowCheck(nRow, nRow == 1 ? 0 : 1);
    }
    SelectRows({2});

    m_list.DeleteRow(1);

    EXPECT_EQ(Names(), "a,c,d");
    EXPECT_EQ(ShownNames(), "a,c,d");
    EXPECT_EQ(m_list.CellText(1, 3), "state 2");
    EXPECT_EQ(m_list.CellTooltip(2, 1), "tip 3");
    EXPECT_EQ(Checks(), std::vector<int>({1, 1, 1}));
    EXPECT_EQ(m_list.GetCurrentRow(), 1);
    // Deleting does not look at the header; the next check change does, and finds every
    // remaining row checked.
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageClear);
    m_list.SetRowCheck(0, 1);
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageTicked);

    // A deleted checked row leaves the count too.
    m_list.DeleteRow(0);
    m_list.SetRowCheck(0, 0);
    m_list.SetRowCheck(0, 1);
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageTicked);

    // Deleting the highlighted row highlights no other.
    m_list.DeleteRow(0);
    EXPECT_EQ(Names(), "d");
    EXPECT_EQ(m_list.GetCurrentRow(), -1);
}

TEST_F(CheckListCtrl, TooltipShowsAtMostItsFirst79CharactersAndNeverInColumnZero)
{
    AddRows({"a"});
    const QString strLong = QString("/home/user/documents/").repeated(5); // 105 characters
    const QString str79 = strLong.left(79);
    m_list.SetCellTooltip(0, 0, "check box tip");
    m_list.SetCellTooltip(0, 1, strLong);
    m_list.SetCellTooltip(0, 2, str79);
    struct SCase {
        QPoint pt;
        QString strExpected;
    };
    const QPoint ptBelowRows(CellCentre(0, 1).x(),
                             m_list.visualRect(m_list.model()->index(0, 1)).bottom() + 20);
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
    return qRed(px) > 150 && qGreen(px) < 120 && qBlue(px) < 120;
}

QRect HintPixels(const QImage& img)
{
    QRect rcHint;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (IsHintPixel(img.pixel(x, y))) {
                rcHint |= QRect(x, y, 1, 1);
            }
        }
    }
    return rcHint;
}

TEST_F(CheckListCtrl, HintIsPaintedOnlyWhileTheListIsEmpty)
{
    QPalette pal = m_list.palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    pal.setColor(QPalette::Base, Qt::white);
    m_list.setPalette(pal);
    // The hint keeps the application's font whatever the list's own.
    QFont fontBig = m_list.font();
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
    EXPECT_NEAR(rcHint.left(), imgEmpty.width() - 1 - rcHint.right(), 3);
    EXPECT_EQ(imgEmpty.pixel(imgEmpty.width() - 1, 10), QColor(Qt::white).rgb());

    AddRows({"a"});
    EXPECT_TRUE(HintPixels(grabViewport()).isNull());
    m_list.DeleteAllRows();
    EXPECT_EQ(HintPixels(grabViewport()), rcHint);

    // A hint wider than the list wraps onto more lines, inside the list.
    m_list.resize(160, 300);
    m_list.SetEmptyHint("Choose Open File or Import Directory to add PDF files to convert");
    const QImage imgNarrow = grabViewport();
    const QRect rcWrapped = HintPixels(imgNarrow);
    EXPECT_GT(rcWrapped.height(), 2 * fmApp.height());
    EXPECT_GE(rcWrapped.left(), 0);
    EXPECT_LT(rcWrapped.right(), imgNarrow.width());
}

TEST_F(CheckListCtrl, RowsAddedWhileLockedAreShownTogetherAtTheLastUnlock)
{
    AddRows({"a", "b"});
    QAbstractItemModelTester tester(m_list.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy spyInserted(m_list.model(), &QAbstractItemModel::rowsInserted);

    m_list.LockDrawing();
    m_list.LockDrawing();
    for (int i = 0; i < 5; ++i) {
        const int nRow = m_list.InsertRow(m_list.GetRowCount());
        m_list.SetCellText(nRow, 1, QString("p%1").arg(i));
        m_list.SetRowCheck(nRow, 1);
    }
    // A row among the shown ones is shown at once; deleting works on either kind.
    m_list.SetCellText(m_list.InsertRow(0), 1, "z");
    m_list.DeleteRow(4); // p1, not yet shown
    m_list.DeleteRow(1); // a, shown

    const std::string strAll = "z,b,p0,p2,p3,p4";
    EXPECT_EQ(Names(), strAll);
    EXPECT_EQ(m_list.GetRowCount(), 6);
    EXPECT_EQ(m_list.GetRowCheck(5), 1);
    EXPECT_EQ(ShownNames(), "z,b");
    EXPECT_EQ(spyInserted.count(), 1);

    m_list.UnlockDrawing();
    EXPECT_EQ(ShownNames(), "z,b");

    m_list.UnlockDrawing();
    EXPECT_EQ(ShownNames(), strAll);
    ASSERT_EQ(spyInserted.count(), 2);
    EXPECT_EQ(spyInserted[1][1].toInt(), 2);
    EXPECT_EQ(spyInserted[1][2].toInt(), 5);
    for (int nRow = 0; nRow < m_list.GetRowCount(); ++nRow) {
        const bool bChecked = m_list.model()->index(nRow, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        EXPECT_EQ(bChecked, m_list.GetRowCheck(nRow) == 1) << nRow;
    }

    // A surplus unlock does not leave the list locked.
    m_list.UnlockDrawing();
    AddRows({"q"});
    EXPECT_EQ(m_list.model()->rowCount(), 7);
}

TEST_F(CheckListCtrl, ColumnsKeepTheWidthsTheyWereGiven)
{
    AddRows({"a"});
    m_list.resize(700, 300);
    m_list.DeleteAllRows();
    for (int nColumn = 0; nColumn < 4; ++nColumn) {
        EXPECT_EQ(m_list.horizontalHeader()->sectionSize(nColumn), kColumnWidths[nColumn]) << nColumn;
    }
}

TEST_F(CheckListCtrl, HighlightStaysVisibleOnTheButtonFaceWhileAnotherWindowIsActive)
{
    AddRows({"a", "b"});
    m_list.selectRow(1);
    QWidget wndOther;
    wndOther.resize(50, 50);
    wndOther.show();
    auto blankCellPixel = [this] { return m_list.viewport()->grab().toImage().pixel(CellCentre(1, 3)); };
    auto expectFaceWhileInactive = [&](const QColor& clrFace) {
        wndOther.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&wndOther));
        EXPECT_EQ(blankCellPixel(), clrFace.rgb()) << clrFace.name().toStdString();

        m_list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_list));
        EXPECT_EQ(blankCellPixel(), m_list.palette().color(QPalette::Active, QPalette::Highlight).rgb());
    };

    expectFaceWhileInactive(m_list.palette().color(QPalette::Button));
    // A new button face, here from the list's own palette, carries over to the highlight.
    const QColor clrTheme(207, 234, 254);
    QPalette pal = m_list.palette();
    pal.setColor(QPalette::Button, clrTheme);
    m_list.setPalette(pal);
    expectFaceWhileInactive(clrTheme);
}

TEST(CheckListStrip, HoldsAClearAndATickedBoxOnATransparentGround)
{
    const QImage imgStrip = LoadHeaderCheckStrip();
    ASSERT_EQ(imgStrip.size(), QSize(3 * kHeaderCheckWidth, kHeaderCheckHeight));
    auto image = [&](int nImage) {
        return imgStrip.copy(nImage * kHeaderCheckWidth, 0, kHeaderCheckWidth, kHeaderCheckHeight);
    };
    const QImage imgNone = image(kHeaderImageNone);
    const QImage imgClear = image(kHeaderImageClear);
    const QImage imgTicked = image(kHeaderImageTicked);

    int nOpaqueClear = 0;
    int nTickPixels = 0;
    for (int y = 0; y < kHeaderCheckHeight; ++y) {
        for (int x = 0; x < kHeaderCheckWidth; ++x) {
            EXPECT_EQ(qAlpha(imgNone.pixel(x, y)), 0) << x << "," << y;
            // The boxes share their outline; only the tick tells them apart.
            EXPECT_EQ(qAlpha(imgClear.pixel(x, y)), qAlpha(imgTicked.pixel(x, y))) << x << "," << y;
            for (const QImage* pImg : {&imgClear, &imgTicked}) {
                const QRgb px = pImg->pixel(x, y);
                EXPECT_TRUE(qAlpha(px) == 0 || qAlpha(px) == 255) << x << "," << y;
                EXPECT_FALSE(qAlpha(px) > 0 && qRed(px) > 200 && qBlue(px) > 200 && qGreen(px) < 100)
                    << "magenta left at " << x << "," << y;
            }
            nOpaqueClear += qAlpha(imgClear.pixel(x, y)) == 255 ? 1 : 0;
            const bool bTick =
                imgClear.pixel(x, y) == qRgb(255, 255, 255) && qGray(imgTicked.pixel(x, y)) < 80;
            nTickPixels += bTick ? 1 : 0;
        }
    }
    for (const QImage* pImg : {&imgClear, &imgTicked}) {
        for (const QPoint& pt : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 12), QPoint(15, 12)}) {
            EXPECT_EQ(qAlpha(pImg->pixel(pt)), 0) << pt.x() << "," << pt.y();
        }
    }
    EXPECT_GT(nOpaqueClear, 100);
    EXPECT_GE(nTickPixels, 10);
}

// Where image nImage of the strip appears in the header's column 0.
std::optional<QPoint> FindHeaderImage(const QImage& imgHeader, const QRect& rcSection, int nImage)
{
    const QImage imgStrip = LoadHeaderCheckStrip();
    const QImage imgWanted =
        imgStrip.copy(nImage * kHeaderCheckWidth, 0, kHeaderCheckWidth, kHeaderCheckHeight);
    for (int y = rcSection.top(); y + kHeaderCheckHeight <= rcSection.bottom() + 1; ++y) {
        for (int x = rcSection.left(); x + kHeaderCheckWidth <= rcSection.right() + 1; ++x) {
            bool bMatch = true;
            for (int v = 0; v < kHeaderCheckHeight && bMatch; ++v) {
                for (int u = 0; u < kHeaderCheckWidth && bMatch; ++u) {
                    const QRgb px = imgWanted.pixel(u, v);
                    bMatch = qAlpha(px) == 0 || imgHeader.pixel(x + u, y + v) == (px | 0xff000000u);
                }
            }
            if (bMatch) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

TEST_F(CheckListCtrl, HeaderShowsTheImageOfItsStateCentredInColumnZero)
{
    AddRows({"a"});
    QHeaderView* pHeader = m_list.horizontalHeader();
    const QRect rcSection(pHeader->sectionViewportPosition(0), 0, pHeader->sectionSize(0),
                          pHeader->viewport()->height());
    for (const int nImage : {kHeaderImageClear, kHeaderImageTicked, kHeaderImageClear}) {
        if (m_list.HeaderCheckImage() != nImage) {
            ClickHeader(0);
        }
        ASSERT_EQ(m_list.HeaderCheckImage(), nImage);
        const QImage imgHeader = pHeader->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const std::optional<QPoint> ptFound = FindHeaderImage(imgHeader, rcSection, nImage);
        ASSERT_TRUE(ptFound.has_value()) << nImage;
        const QPoint ptCentred = rcSection.center() - QPoint(kHeaderCheckWidth / 2, kHeaderCheckHeight / 2);
        EXPECT_LE((*ptFound - ptCentred).manhattanLength(), 2) << nImage;
        EXPECT_FALSE(FindHeaderImage(imgHeader, rcSection, 3 - nImage).has_value()) << nImage;
    }
}

} // namespace
} // namespace quillon
