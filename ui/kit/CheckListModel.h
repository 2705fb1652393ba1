// CCheckListModel: the rows of CCheckListCtrl, up to kMaxColumns columns of text and
// tooltips and a check mark per row. The view is told only about the first rows: rows added
// behind those while drawing is locked wait there and are announced together. Rows may be
// made on any thread; the model is the GUI thread's.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

namespace quillon {

class CCheckListModel : public QAbstractTableModel {
public:
    static constexpr int kMaxColumns = 5;

    struct SRow {
        std::array<QString, kMaxColumns> arrText;
        std::array<QString, kMaxColumns> arrTooltip;
        bool bChecked = false;
    };

    using QAbstractTableModel::QAbstractTableModel;

    // The rows the view knows.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override;

    // Every row, announced or not. The accessors take rows and columns in range.
    int AllRowCount() const { return static_cast<int>(m_arrRows.size()); }
    int CheckedCount() const { return m_nChecked; }
    const QString& Text(int nRow, int nColumn) const { return m_arrRows[nRow].arrText[nColumn]; }
    const QString& Tooltip(int nRow, int nColumn) const { return m_arrRows[nRow].arrTooltip[nColumn]; }
    bool IsChecked(int nRow) const { return m_arrRows[nRow].bChecked; }

    void AddColumn(const QString& strHeader, Qt::Alignment nAlign);
    // bDefer: leave the row unannounced when it comes after every announced one.
    int InsertRow(int nRow, bool bDefer);
    void RemoveRow(int nRow);
    void RemoveAll();
    // Announces the rows that wait.
    void PublishPending();
    // Appends the rows behind every other, announcing them and those that wait in one insertion.
    void AppendRows(std::vector<SRow> arrRows);
    // Puts row arrOrder[i] at row i; arrOrder holds every row once. The view's persistent
    // indexes, and so its highlight and current cell, move with their rows.
    void Reorder(const std::vector<int>& arrOrder);

    void SetText(int nRow, int nColumn, const QString& strText);
    // The view asks the list for tooltips, so nothing is announced.
    void SetTooltip(int nRow, int nColumn, const QString& strText);
    void SetCheck(int nRow, bool bChecked);
    void SetAllChecks(bool bChecked);

private:
    struct SColumn {
        QString strHeader;
        Qt::Alignment nAlign;
    };
    std::vector<SColumn> m_arrColumns;
    std::vector<SRow> m_arrRows;
    int m_nPublished = 0;
    int m_nChecked = 0; // kept as checks change, so no change needs a pass over the rows
};

} // namespace quillon
