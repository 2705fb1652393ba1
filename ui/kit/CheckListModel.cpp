/*
 * Keeps the list's columns and rows in two vectors and tells attached views of every change
 * through the matching begin/end insert or remove calls, the layout signals or dataChanged; only
 * tooltip changes go unannounced. Every mutator that adds, removes or flips a check also adjusts
 * m_nChecked, so CheckedCount is the number of checked rows without a pass over them. Column 0
 * carries only the check state and the other columns only text. Rows and columns handed to the
 * mutators, other than InsertRow, must be in range, since none is checked here.
 */
#include "ui/kit/CheckListModel.h"

#include <algorithm>
#include <utility>

namespace quillon {

int CCheckListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so any valid parent gets zero.
    return parent.isValid() ? 0 : static_cast<int>(m_arrRows.size());
}

int CCheckListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_arrColumns.size());
}

QVariant CCheckListModel::data(const QModelIndex& index, int nRole) const
{
    // The index comes from this model, so its row and column are in range; column 0 gives no text
    // even when arrText[0] holds some, and only column 0 reports a check state.
    const SRow& row = m_arrRows[index.row()];
    const int nColumn = index.column();
    switch (nRole) {
    case Qt::DisplayRole:
        return nColumn == 0 ? QVariant() : QVariant(row.arrText[nColumn]);
    case Qt::CheckStateRole:
        return nColumn == 0 ? QVariant(row.bChecked ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant(m_arrColumns[nColumn].nAlign);
    default:
        return {};
    }
}

QVariant CCheckListModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const
{
    // Only the horizontal header is described; a section past the columns added gets no data.
    if (orientation != Qt::Horizontal || nSection < 0 || nSection >= columnCount()) {
        return {};
    }
    switch (nRole) {
    case Qt::DisplayRole:
        return m_arrColumns[nSection].strHeader;
    case Qt::TextAlignmentRole:
        return QVariant(m_arrColumns[nSection].nAlign);
    default:
        return {};
    }
}

void CCheckListModel::AddColumn(const QString& strHeader, Qt::Alignment nAlign)
{
    // A caller that passes only a horizontal flag, such as Qt::AlignLeft, gets Qt::AlignLeft |
    // Qt::AlignVCenter, so the text is centred vertically in the row.
    if (!(nAlign & Qt::AlignVertical_Mask)) {
        nAlign |= Qt::AlignVCenter;
    }
    // Columns are only appended, so the count before the push is the new column's index.
    const int nColumn = columnCount();
    beginInsertColumns({}, nColumn, nColumn);
    m_arrColumns.push_back({strHeader, nAlign});
    endInsertColumns();
}

int CCheckListModel::InsertRow(int nRow)
{
    // With 3 rows, nRow 7 becomes 3 (an append) and -2 becomes 0; the new row is unchecked, so
    // m_nChecked stays as it is.
    nRow = std::clamp(nRow, 0, rowCount());
    beginInsertRows({}, nRow, nRow);
    m_arrRows.insert(m_arrRows.begin() + nRow, SRow{});
    endInsertRows();
    return nRow;
}

void CCheckListModel::RemoveRow(int nRow)
{
    beginRemoveRows({}, nRow, nRow);
    // The count drops before the erase, while the row's flag can still be read.
    m_nChecked -= m_arrRows[nRow].bChecked ? 1 : 0;
    m_arrRows.erase(m_arrRows.begin() + nRow);
    endRemoveRows();
}

void CCheckListModel::RemoveAll()
{
    // Removing rather than resetting leaves the columns and their widths alone.
    if (m_arrRows.empty()) {
        return;
    }
    // The early return above keeps this range valid: with no rows the last row would be -1, below
    // the first.
    beginRemoveRows({}, 0, rowCount() - 1);
    m_arrRows.clear();
    m_nChecked = 0;
    endRemoveRows();
}

void CCheckListModel::AppendRows(std::vector<SRow> arrRows)
{
    // An empty vector returns early for the same reason: its last row would be one below its
    // first.
    if (arrRows.empty()) {
        return;
    }
    // With 4 rows and 3 new ones, rows 4 to 6 are announced.
    beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(arrRows.size()) - 1);
    m_arrRows.reserve(m_arrRows.size() + arrRows.size());
    for (SRow& row : arrRows) {
        // Rows built elsewhere may arrive checked, so each one is counted as it moves in.
        m_nChecked += row.bChecked ? 1 : 0;
        m_arrRows.push_back(std::move(row));
    }
    endInsertRows();
}

void CCheckListModel::Reorder(const std::vector<int>& arrOrder)
{
    // Sent before any row moves so the views keep their persistent indexes; the hint says only
    // rows change places.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<SRow> arrRows;
    arrRows.reserve(m_arrRows.size());
    // arrNewRow maps an old row to its new one: arrOrder {2, 0, 1} puts old row 2 at 0, so
    // arrNewRow becomes {1, 2, 0}.
    std::vector<int> arrNewRow(m_arrRows.size());
    for (std::size_t nNew = 0; nNew < arrOrder.size(); ++nNew) {
        const auto nOld = static_cast<std::size_t>(arrOrder[nNew]);
        arrRows.push_back(std::move(m_arrRows[nOld]));
        arrNewRow[nOld] = static_cast<int>(nNew);
    }
    m_arrRows = std::move(arrRows);
    // The persistent indexes still name the old rows here; each is mapped to its row's new place,
    // column unchanged, before layoutChanged.
    const QModelIndexList arrFrom = persistentIndexList();
    QModelIndexList arrTo;
    arrTo.reserve(arrFrom.size());
    for (const QModelIndex& from : arrFrom) {
        arrTo.push_back(index(arrNewRow[static_cast<std::size_t>(from.row())], from.column()));
    }
    changePersistentIndexList(arrFrom, arrTo);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CCheckListModel::SetText(int nRow, int nColumn, const QString& strText)
{
    // Only the DisplayRole of this one cell is announced, so the view repaints just that cell.
    m_arrRows[nRow].arrText[nColumn] = strText;
    const QModelIndex idxCell = index(nRow, nColumn);
    emit dataChanged(idxCell, idxCell, {Qt::DisplayRole});
}

void CCheckListModel::SetTooltip(int nRow, int nColumn, const QString& strText)
{
    m_arrRows[nRow].arrTooltip[nColumn] = strText;
}

void CCheckListModel::SetCheck(int nRow, bool bChecked)
{
    SRow& row = m_arrRows[nRow];
    // Setting a row to the state it has must return here, or m_nChecked would count it twice.
    if (row.bChecked == bChecked) {
        return;
    }
    row.bChecked = bChecked;
    m_nChecked += bChecked ? 1 : -1;
    const QModelIndex idxCell = index(nRow, 0);
    emit dataChanged(idxCell, idxCell, {Qt::CheckStateRole});
}

void CCheckListModel::SetAllChecks(bool bChecked)
{
    for (SRow& row : m_arrRows) {
        row.bChecked = bChecked;
    }
    // Every row now has the same state, so the count is set outright rather than adjusted.
    m_nChecked = bChecked ? rowCount() : 0;
    // One dataChanged over column 0 of all rows instead of one per row; an empty list sends none,
    // because index(0, 0) would be invalid.
    if (!m_arrRows.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    }
}

} // namespace quillon
