// CCheckListCtrl: the file list of the batch converter. A report view of up to five
// columns with whole-row, multiple highlighting; column 0 holds a check box for every row
// and column 0's header a check box image that ticks or clears every row at once. A click on
// another column's header asks the owner to sort by it (sortRequested), ascending first and
// then in turn, and shows that in the header's sort indicator; the rows move only when the
// owner reorders them. Tab leaves the list for the next control rather
// than walking its cells, and Ctrl+A changes no highlight: the owner gives it its own
// meaning. GUI thread only.
#pragma once

#include "ui/kit/CheckListModel.h"

#include <QImage>
#include <QString>
#include <QTableView>

#include <array>
#include <functional>
#include <vector>

namespace quillon {

// Size of one header check image; the strip holds three side by side.
inline constexpr int kHeaderCheckWidth = 16;
inline constexpr int kHeaderCheckHeight = 13;

// The header images of column 0.
inline constexpr int kHeaderImageNone = 0;
inline constexpr int kHeaderImageClear = 1;
inline constexpr int kHeaderImageTicked = 2;

// Longest tooltip a cell shows, in characters.
inline constexpr int kCellTooltipMaxLength = 79;

// The header images as one Format_ARGB32 strip of 48 x 13 pixels (image n at x 16 * n),
// with the SVG's magenta made fully transparent. Null when the SVG cannot be read.
QImage LoadHeaderCheckStrip();

class CCheckListCtrl : public QTableView {
    Q_OBJECT

public:
    static constexpr int kMaxColumns = CCheckListModel::kMaxColumns;

    explicit CCheckListCtrl(QWidget* pParent = nullptr);

    // Appends a column; nColumn must be the next one (0, 1, ... up to kMaxColumns - 1),
    // otherwise the call is ignored. nAlign applies to the cells and the header text. No
    // column, here or by the user, gets narrower than kHeaderCheckWidth.
    void InsertColumn(int nColumn, const QString& strHeader, Qt::Alignment nAlign, int nWidth);
    int GetColumnCount() const;

    // Inserts a row with empty cells and no check mark at nRow, clamped to 0..row count.
    // Returns the row's index. The header image is left as it is.
    int InsertRow(int nRow);
    // Later rows move up and keep their highlight; deleting a highlighted row highlights no
    // other. Out of range: ignored.
    void DeleteRow(int nRow);
    // The header image is left as it is.
    void DeleteAllRows();
    // Appends the rows in one insertion, however many; then the header image follows the
    // check marks as SetRowCheck says.
    void AppendRows(std::vector<CCheckListModel::SRow> arrRows);
    // Puts row arrOrder[i] at row i, with its cells, check mark and highlight; the current
    // cell moves with its row. arrOrder must hold every row once.
    void ReorderRows(const std::vector<int>& arrOrder);
    // Every row, also those added while drawing is locked.
    int GetRowCount() const;

    // A row or column out of range is ignored on set and gives an empty string on get.
    void SetCellText(int nRow, int nColumn, const QString& strText);
    void SetCellTooltip(int nRow, int nColumn, const QString& strText);
    QString CellText(int nRow, int nColumn) const;
    QString CellTooltip(int nRow, int nColumn) const;
    // From now on the tooltips of nColumn, shown or not yet, are fnTooltip(nRow), asked for
    // when wanted and shown whole, and SetCellTooltip leaves them alone: a long text the owner
    // keeps anyway costs no second copy in every row. A column out of 0..kMaxColumns - 1 is
    // ignored.
    void SetColumnTooltips(int nColumn, std::function<QString(int nRow)> fnTooltip);

    // nState 0 clears the row's check mark, any other value sets it. Then the header shows
    // the ticked box when every row is checked, otherwise the clear box. Out of range:
    // ignored.
    void SetRowCheck(int nRow, int nState);
    // 0 or 1; -1 for a row out of range.
    int GetRowCheck(int nRow) const;

    // The first highlighted row in row order, or -1.
    int GetCurrentRow() const;

    // kHeaderImageClear or kHeaderImageTicked. An empty list keeps the image it shows.
    int HeaderCheckImage() const;

    // The column the header shows sorted, or -1, and in which order.
    int SortColumn() const { return m_nSortColumn; }
    Qt::SortOrder SortOrder() const { return m_eSortOrder; }
    // The rows are no longer in a column's order (rows added at the end): no indicator, and
    // the next click on any header sorts ascending.
    void ClearSortIndicator();

    // The text painted in the empty list.
    void SetEmptyHint(const QString& strHint);

    // The tooltip a pointer resting at ptViewport shows: the cell's tooltip, cut to
    // kCellTooltipMaxLength characters unless its column has a tooltip source; empty in
    // column 0 and away from the cells.
    QString TooltipToShow(const QPoint& ptViewport) const;

signals:
    // A left or right button press in the rows area, after the highlight was updated.
    void listClicked();
    // A click in column 0 toggled nRow's check mark (sent before listClicked).
    void rowCheckClicked(int nRow);
    // A click on nColumn's header (not column 0's) asks for the rows in that column's order;
    // the header shows eOrder already.
    void sortRequested(int nColumn, Qt::SortOrder eOrder);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    bool viewportEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    class CHeader;

    bool IsCell(int nRow, int nColumn) const;
    void UpdateHeaderImage();
    void OnHeaderClicked(int nSection);
    void UpdateRowHeight();
    void ApplyInactiveHighlight();

    CCheckListModel* m_pModel = nullptr; // owned through Qt's parent
    CHeader* m_pHeader = nullptr;        // owned through Qt's parent
    QString m_strEmptyHint;
    int m_nSortColumn = -1;
    Qt::SortOrder m_eSortOrder = Qt::AscendingOrder;
    std::array<std::function<QString(int nRow)>, kMaxColumns> m_arrTooltipSources;
};

} // namespace quillon
