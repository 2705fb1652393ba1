// COptionTreeList: the rows of COptionTree — their layout and scrolling, selection, expanding,
// the divider and opening editors. The tree's own part; GUI thread only.
#pragma once

#include "ui/kit/OptionEditorHost.h"
#include "ui/kit/OptionTree.h"

#include <QAbstractScrollArea>

#include <functional>
#include <optional>
#include <vector>

namespace quillon {

class COptionTreeList : public QAbstractScrollArea {
public:
    // arrTopItems: the tree's top-level items, read at every layout. fnSelected: the selection
    // changed. fnCommitted: an item's edit was committed.
    COptionTreeList(const std::vector<COptionItem*>& arrTopItems, IDialogService& dialogs,
                    std::function<void(const COptionItem*)> fnSelected,
                    std::function<void(const COptionItem&)> fnCommitted, QWidget* pParent);

    // Collects the shown rows again, fits the divider to the labels and places the scroll range
    // and the editor.
    void Relayout();

    void RedrawItem(const COptionItem& item) { viewport()->update(RowRect(item)); }

    COptionItem* GetSelected() const { return m_pSelected; }
    QWidget* GetEditor() const { return m_editor.GetEditor(); }
    void DiscardEditor() { m_editor.Discard(); }

    // Where the user dragged the divider, or else right of the longest label.
    int GetDividerX() const { return ClampDivider(m_optDraggedDivider.value_or(m_nFittedDivider)); }

    // As wide as every label and value needs, with the scroll bar.
    QSize sizeHint() const override;

    QRect RowRect(const COptionItem& item) const;
    QRect LabelRect(const COptionItem& item) const;
    QRect ValueRect(const COptionItem& item) const;
    QRect ClearRect(const COptionItem& item) const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* /*pEvent*/) override { m_bDragging = false; }
    void keyPressEvent(QKeyEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct SRow {
        COptionItem* pItem;
        int nDepth;
    };

    void CollectRows(const std::vector<COptionItem*>& arrItems, int nDepth);
    // Calls fnVisit with every item and its depth, shown or collapsed away.
    void VisitItems(const std::vector<COptionItem*>& arrItems, int nDepth,
                    const std::function<void(const COptionItem&, int)>& fnVisit) const;
    // Right of the longest label of a row with a value, in the list's font.
    int FitDivider() const;
    void UpdateScrollRange();
    void PlaceEditor();
    int ClampDivider(int nX) const;
    QRect RowRectAt(int nRow) const;
    int RowAt(int nY) const;
    // Only value rows have a divider to grab.
    bool IsOnDivider(const QPoint& pt) const;
    void Select(COptionItem* pItem);
    void MoveSelection(int nDelta);
    void SetExpanded(COptionItem& item, bool bExpanded);
    void Activate(COptionItem& item);
    // Back to no folder, as if none had been chosen; like browsing, this is not reported.
    void ClearFolder(COptionItem& item);
    // Cancelling keeps the folder the item had.
    void Browse(COptionFolder& folder);

    const std::vector<COptionItem*>& m_arrTopItems;
    IDialogService& m_dialogs;
    std::function<void(const COptionItem*)> m_fnSelected;
    COptionEditorHost m_editor;
    std::vector<SRow> m_arrRows; // the shown items, top to bottom
    COptionItem* m_pSelected = nullptr;
    int m_nFittedDivider = COptionTree::kDividerMargin;
    std::optional<int> m_optDraggedDivider;
    bool m_bDragging = false;
};

} // namespace quillon
