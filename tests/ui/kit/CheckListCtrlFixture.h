// CCheckListCtrl on the offscreen platform: the fixture its tests share, a list of four
// columns and three rows.
#pragma once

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

namespace quillon::test {

// Column widths in pixels that SetUp gives columns 0 to 3. ColumnsKeepTheWidthsTheyWereGiven
// compares the header's section sizes against these values, so changing one changes that
// expectation too.
const std::vector<int> kColumnWidths = {24, 160, 60, 110};

// Each test gets a new m_list. SetUp runs before every test body, so every test starts with four
// empty-bodied columns and no rows. Column 0 has no title, and the tests treat it as the check
// column.
class CheckListCtrl : public testing::Test {
protected:
    void SetUp() override
    {
        // The four widths add up to 24+160+60+110 = 354 pixels, so at 420 pixels wide every column
        // fits without a horizontal scroll.
        m_list.resize(420, 300);
        m_list.InsertColumn(0, QString(), Qt::AlignLeft, kColumnWidths[0]);
        m_list.InsertColumn(1, "Name", Qt::AlignLeft, kColumnWidths[1]);
        m_list.InsertColumn(2, "Pages", Qt::AlignRight, kColumnWidths[2]);
        m_list.InsertColumn(3, "State", Qt::AlignLeft, kColumnWidths[3]);
        m_list.show();
        // Visual rects, header positions and grabs only mean something once the widget is shown
        // and laid out. The ASSERT stops the test before its body if the window never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }

    // Appends one row per name, the name in column 1, unchecked.
    void AddRows(const QStringList& arrNames)
    {
        for (const QString& strName : arrNames) {
            // InsertRow at GetRowCount() appends the row and returns the index it used, and
            // SetCellText fills that index.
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
        // With no rows the result is an empty string.
        return arrNames.join(',').toStdString();
    }

    // What the view itself shows in column 1.
    std::string ShownNames() const
    {
        QStringList arrNames;
        for (int nRow = 0; nRow < m_list.model()->rowCount(); ++nRow) {
            // This reads through the model the view draws from, not through CellText. Comparing it
            // with Names() checks that the control's own data and the view agree.
            arrNames << m_list.model()->index(nRow, 1).data().toString();
        }
        return arrNames.join(',').toStdString();
    }

    // One entry per row in row order, each as GetRowCheck returns it: 0 or 1 for rows in range.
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
        // The point is in viewport coordinates, which is what TooltipToShow receives in the
        // tooltip tests.
        return m_list.visualRect(m_list.model()->index(nRow, nColumn)).center();
    }

    void SelectRows(const std::vector<int>& arrRows)
    {
        // The selection is cleared first so that afterwards exactly arrRows are selected. The Rows
        // flag widens each column-0 index to its whole row.
        m_list.clearSelection();
        for (const int nRow : arrRows) {
            m_list.selectionModel()->select(m_list.model()->index(nRow, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    void ClickHeader(int nSection)
    {
        QHeaderView* pHeader = m_list.horizontalHeader();
        // sectionViewportPosition already allows for header scrolling. The point is the middle of
        // the section horizontally and of the header vertically.
        const QPoint pt(pHeader->sectionViewportPosition(nSection) + pHeader->sectionSize(nSection) / 2,
                        pHeader->height() / 2);
        QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, {}, pt);
    }

    CCheckListCtrl m_list;
};

} // namespace quillon::test
