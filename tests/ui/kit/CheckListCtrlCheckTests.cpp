// CCheckListCtrl's check boxes, its header box and images, presses in the rows and the
// highlight.
#include "ui/kit/CheckListCtrlFixture.h"

namespace quillon {
namespace {

using test::CheckListCtrl;

TEST_F(CheckListCtrl, HeaderBoxIsTickedExactlyWhenEveryRowIsChecked)
{
    AddRows({"a", "b", "c"});
    // Rows start unchecked, so the box starts clear.
    ASSERT_EQ(m_list.HeaderCheckImage(), kHeaderImageClear);
    struct SStep {
        int nRow;
        int nState;
        int nExpectedImage;
    };
    // Each step sets one row and names the image expected after it: checking the last row ticks
    // the box, setting a row to its current state changes nothing, and state 7 counts as checked,
    // so {1, 7} ticks the box again.
    const SStep arrSteps[] = {
        {0, 1, kHeaderImageClear},  {1, 1, kHeaderImageClear}, {2, 1, kHeaderImageTicked},
        {2, 1, kHeaderImageTicked}, {1, 0, kHeaderImageClear}, {1, 0, kHeaderImageClear},
        {1, 7, kHeaderImageTicked}, {0, 0, kHeaderImageClear}, {0, 1, kHeaderImageTicked},
    };
    for (size_t i = 0; i < std::size(arrSteps); ++i) {
        m_list.SetRowCheck(arrSteps[i].nRow, arrSteps[i].nState);
        EXPECT_EQ(m_list.HeaderCheckImage(), arrSteps[i].nExpectedImage) << "step " << i;
    }
    // The row given 7 reads back as 1.
    EXPECT_EQ(Checks(), std::vector<int>({1, 1, 1}));
}

TEST_F(CheckListCtrl, HeaderBoxClickSetsOrClearsEveryRowInOneNotification)
{
    AddRows({"a", "b", "c", "d"});
    m_list.SetRowCheck(1, 1);
    // Counts the model's change notices, to show a header click changes every row in one.
    QSignalSpy spyChanged(m_list.model(), &QAbstractItemModel::dataChanged);

    ClickHeader(0);
    EXPECT_EQ(Checks(), std::vector<int>({1, 1, 1, 1}));
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageTicked);
    // One notice spans rows 0 to 3 of column 0, though row 1 was already checked.
    ASSERT_EQ(spyChanged.count(), 1);
    EXPECT_EQ(spyChanged[0][0].toModelIndex(), m_list.model()->index(0, 0));
    EXPECT_EQ(spyChanged[0][1].toModelIndex(), m_list.model()->index(3, 0));

    ClickHeader(0);
    EXPECT_EQ(Checks(), std::vector<int>({0, 0, 0, 0}));
    EXPECT_EQ(m_list.HeaderCheckImage(), kHeaderImageClear);
    // The second click clears all rows and adds exactly one more notice.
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
    // Rows and model are both empty, yet the header keeps its last image.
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
        // The highlight is cleared first, so the count checked below comes from this press alone.
        SelectRows({});
        const std::vector<int> arrBefore = Checks();
        std::vector<int> arrRowsAtSignal;
        // Records the current row at the moment listClicked fires, to show the row is highlighted
        // before the report.
        const QMetaObject::Connection conn = QObject::connect(&m_list, &CCheckListCtrl::listClicked, [&] {
            arrRowsAtSignal.push_back(m_list.GetCurrentRow());
        });
        QSignalSpy spyToggled(&m_list, &CCheckListCtrl::rowCheckClicked);

        QTest::mouseClick(m_list.viewport(), c.nButton, {}, CellCentre(c.nRow, c.nColumn));
        // Disconnecting before the loop ends keeps later presses from writing into this
        // iteration's vector, which the lambda holds by reference.
        QObject::disconnect(conn);

        std::vector<int> arrExpected = arrBefore;
        if (c.bToggles) {
            // A toggle flips 0 to 1 or 1 to 0.
            arrExpected[c.nRow] = 1 - arrExpected[c.nRow];
        }
        EXPECT_EQ(Checks(), arrExpected) << c.nRow << "," << c.nColumn;
        EXPECT_EQ(arrRowsAtSignal, std::vector<int>({c.nRow})) << c.nRow << "," << c.nColumn;
        EXPECT_EQ(m_list.selectionModel()->selectedRows().size(), 1);
        // Only the left press in column 0 sends rowCheckClicked, with the row as its first
        // argument.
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
    // After the first click checks row 1, the double click that follows must count as one more
    // toggle and one more report, not be swallowed.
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
    // A press with no release must already cut the highlight to the pressed row by the time
    // listClicked fires.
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
    // The current row is the lowest highlighted row whatever order the rows were chosen in, such
    // as 2 for {5, 2, 7}, and -1 when none is.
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

TEST_F(CheckListCtrl, HighlightStaysVisibleOnTheButtonFaceWhileAnotherWindowIsActive)
{
    AddRows({"a", "b"});
    m_list.selectRow(1);
    QWidget wndOther;
    wndOther.resize(50, 50);
    wndOther.show();
    // Samples the middle of row 1, column 3, a cell with no text, so the pixel shows only the
    // row's highlight.
    auto blankCellPixel = [this] { return m_list.viewport()->grab().toImage().pixel(CellCentre(1, 3)); };
    auto expectFaceWhileInactive = [&](const QColor& clrFace) {
        wndOther.activateWindow();
        // An ASSERT here returns only from the lambda; the following checks of this call are
        // skipped.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&wndOther));
        EXPECT_EQ(blankCellPixel(), clrFace.rgb()) << clrFace.name().toStdString();

        m_list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_list));
        // With the list active again, the pixel shows the active highlight colour.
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
    // The strip holds three images side by side, each one box wide.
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
            // The none image is fully transparent.
            EXPECT_EQ(qAlpha(imgNone.pixel(x, y)), 0) << x << "," << y;
            // The boxes share their outline; only the tick tells them apart.
            EXPECT_EQ(qAlpha(imgClear.pixel(x, y)), qAlpha(imgTicked.pixel(x, y))) << x << "," << y;
            for (const QImage* pImg : {&imgClear, &imgTicked}) {
                const QRgb px = pImg->pixel(x, y);
                // Every pixel of both boxes is fully opaque or fully transparent, never partly.
                EXPECT_TRUE(qAlpha(px) == 0 || qAlpha(px) == 255) << x << "," << y;
                // A visible pixel with red and blue over 200 and green under 100 counts as
                // magenta; none may remain.
                EXPECT_FALSE(qAlpha(px) > 0 && qRed(px) > 200 && qBlue(px) > 200 && qGreen(px) < 100)
                    << "magenta left at " << x << "," << y;
            }
            nOpaqueClear += qAlpha(imgClear.pixel(x, y)) == 255 ? 1 : 0;
            // A tick pixel is white in the clear box and dark, grey below 80, in the ticked box.
            const bool bTick =
                imgClear.pixel(x, y) == qRgb(255, 255, 255) && qGray(imgTicked.pixel(x, y)) < 80;
            nTickPixels += bTick ? 1 : 0;
        }
    }
    for (const QImage* pImg : {&imgClear, &imgTicked}) {
        // These four points stay transparent in both boxes.
        for (const QPoint& pt : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 12), QPoint(15, 12)}) {
            EXPECT_EQ(qAlpha(pImg->pixel(pt)), 0) << pt.x() << "," << pt.y();
        }
    }
    // At least 100 opaque pixels and 10 tick pixels, so neither box can be blank.
    EXPECT_GT(nOpaqueClear, 100);
    EXPECT_GE(nTickPixels, 10);
}

// Where image nImage of the strip appears in the header's column 0.
std::optional<QPoint> FindHeaderImage(const QImage& imgHeader, const QRect& rcSection, int nImage)
{
    const QImage imgStrip = LoadHeaderCheckStrip();
    const QImage imgWanted =
        imgStrip.copy(nImage * kHeaderCheckWidth, 0, kHeaderCheckWidth, kHeaderCheckHeight);
    // QRect::bottom is top plus height minus 1, hence the + 1: for a section 20 pixels high from
    // 0, the last corner tried is 20 minus the image height.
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
    // The section of column 0 in the header viewport's coordinates, the full viewport height.
    const QRect rcSection(pHeader->sectionViewportPosition(0), 0, pHeader->sectionSize(0),
                          pHeader->viewport()->height());
    // The header is clicked only when its image differs, so clear, ticked and clear again are each
    // checked from a real click or the start.
    for (const int nImage : {kHeaderImageClear, kHeaderImageTicked, kHeaderImageClear}) {
        if (m_list.HeaderCheckImage() != nImage) {
            ClickHeader(0);
        }
        ASSERT_EQ(m_list.HeaderCheckImage(), nImage);
        // RGB32 makes every grabbed pixel opaque, as FindHeaderImage's comparison expects.
        const QImage imgHeader = pHeader->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const std::optional<QPoint> ptFound = FindHeaderImage(imgHeader, rcSection, nImage);
        ASSERT_TRUE(ptFound.has_value()) << nImage;
        // The top-left corner a centred image would have; up to 2 pixels of Manhattan distance are
        // allowed for rounding.
        const QPoint ptCentred = rcSection.center() - QPoint(kHeaderCheckWidth / 2, kHeaderCheckHeight / 2);
        EXPECT_LE((*ptFound - ptCentred).manhattanLength(), 2) << nImage;
        // 3 - nImage is taken as the other box's image, which must not appear in the section at
        // the same time.
        EXPECT_FALSE(FindHeaderImage(imgHeader, rcSection, 3 - nImage).has_value()) << nImage;
    }
}

} // namespace
} // namespace quillon
