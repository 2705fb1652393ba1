// CCheckListModel: the rows of CCheckListCtrl, up to kMaxColumns columns of text and
// tooltips and a check mark per row. Rows may be made on any thread; the model is the GUI
// thread's.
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

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override;

    // The accessors take rows and columns in range.
    int CheckedCount() const { return m_nChecked; }
    const QString& Text(int nRow, int nColumn) const { return m_arrRows[nRow].arrText[nColumn]; }
    const QString& Tooltip(int nRow, int nColumn) const { return m_arrRows[nRow].arrTooltip[nColumn]; }
    bool IsChecked(int nRow) const { return m_arrRows[nRow].bChecked; }

    void AddColumn(const QString& strHeader, Qt::Alignment nAlign);
    int InsertRow(int nRow);
    void RemoveRow(int nRow);
    void RemoveAll();
    // Appends the rows behind every other in one insertion.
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
    int m_nChecked = 0; // kept as checks change, so no change needs a pass over the rows
};

} // namespace quillon
