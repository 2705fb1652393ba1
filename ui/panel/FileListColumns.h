// CFileListColumns: the file list's columns and their widths. The check box, File Size, Creation
// Date and, from the first run on, Result get the room their texts need; File Name takes the rest
// of the list's width, again whenever that width changes, so that long names show whole in a wide
// window. The user may still drag every border. GUI thread only.
#pragma once

#include <QObject>

namespace quillon {

class CCheckListCtrl;

class CFileListColumns : public QObject {
    Q_OBJECT

public:
    static constexpr int kNameColumn = 1;
    static constexpr int kResultColumn = 4;

    // Inserts the first four columns into the list, which has none yet.
    explicit CFileListColumns(CCheckListCtrl& list);

    // Adds the Result column, unless it is there: room for a converted file's words, up to half
    // of what File Name has.
    void ShowResultColumn();
    bool HasResultColumn() const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    int CellWidth(const QString& strText) const;
    // The width a cell of this text wants, or the column's header if that is wider.
    int NeededWidth(int nColumn, const QString& strCell) const;
    int CheckColumnWidth() const;
    // File Name gets what the other columns leave, but no less than its header.
    void FitNameColumn();

    CCheckListCtrl& m_list;
};

} // namespace quillon
