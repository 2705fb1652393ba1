// COptionTree: a scrolling two-column list of named options (label on the left, value on the
// right) grouped under headings, above a description pane that explains the selected option;
// the pane is as tall as the longest description needs at its width, at least
// kDescriptionHeight. The divider between the columns stands right of the longest label in the
// tree's font until the user drags it. The headings and the description pane are drawn in
// ThemeColor and ThemeTextColor of the tree's palette, the rest in the palette's own roles.
// Items are numbered 1, 2, ... in insertion order and found by number. Clicking the value of an
// item that is not read-only opens its editor over the value cell, or, for a folder, the folder
// browser; a folder item's clear button, or Delete or Backspace while it is selected, sets it
// back to no folder. GUI thread only.
// The items are in OptionTreeItems.h; the rows are COptionTreeList's, drawn by
// COptionRowPainter and edited through COptionEditorHost.
#pragma once

#include "ui/kit/OptionTreeItems.h"

#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QFrame;
class QLabel;

namespace quillon {

class COptionTreeList;
class IDialogService;

class COptionTree : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 21;
    static constexpr int kExpandColumnWidth = 16;
    static constexpr int kDividerMargin = 16; // least distance of the divider from either edge
    static constexpr int kDescriptionHeight = 50;
    static constexpr int kDescriptionMargin = 4;

    // Folder items browse through dialogs, which must outlive the tree.
    explicit COptionTree(IDialogService& dialogs, QWidget* pParent = nullptr);
    ~COptionTree() override;

    // Appends a new item, built from args, as the last child of pParent (top level when null),
    // numbers it and returns it. New items are collapsed; call Refresh or ExpandAll to show them.
    template <class TItem, class... TArgs>
    TItem* InsertItem(COptionItem* pParent, const QString& strLabel, const QString& strDescription,
                      TArgs&&... args)
    {
        auto pItem = std::make_unique<TItem>(std::forward<TArgs>(args)...);
        TItem* pInserted = pItem.get();
        Append(std::move(pItem), pParent, strLabel, strDescription);
        return pInserted;
    }

    // The item numbered nNumber, or null.
    COptionItem* FindItem(int nNumber) const;

    // Redraws pItem after its value or read-only state changed; null lays out and redraws the
    // whole tree, the open editor included.
    void Refresh(const COptionItem* pItem = nullptr);
    // Expands every item that has children and shows the result.
    void ExpandAll();

    // The selected item, whose label and description the pane shows; null for none.
    COptionItem* GetSelectedItem() const;

    // As wide as every label and every value the items may show need, at least.
    QSize sizeHint() const override;

    // The x of the divider between labels and values in the list, kept kDividerMargin from
    // either edge of the list.
    int GetDividerX() const;
    // The widget the rows are drawn on; mouse positions below are in its coordinates.
    QWidget* GetListViewport() const;
    // The row and the value cell of an item that is shown; empty when collapsed away.
    QRect GetRowRect(const COptionItem& item) const;
    // Where the label is drawn, elided when wider; empty when collapsed away.
    QRect GetLabelRect(const COptionItem& item) const;
    QRect GetValueRect(const COptionItem& item) const;
    // The clear button in the value cell of a folder item that is not read-only and has a folder;
    // empty otherwise.
    QRect GetClearButtonRect(const COptionItem& item) const;
    // The editor open over a value cell, or null.
    QWidget* GetActiveEditor() const;

signals:
    // An edit of the item was committed: its editor lost the keyboard focus (except to its own
    // buttons or drop-down list), or Enter was pressed where it commits. Folder items never send it.
    void itemChanged(int nNumber);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void Append(std::unique_ptr<COptionItem> pItem, COptionItem* pParent, const QString& strLabel,
                const QString& strDescription);
    void BuildDescriptionPane();
    // The pane's colours from the tree's palette, again whenever that changes.
    void ColourDescriptionPane();
    // Makes the pane tall enough for the longest description, wrapped at the pane's width.
    void FitDescriptionPane();
    void OnSelectionChanged(const COptionItem* pItem);

    std::vector<std::unique_ptr<COptionItem>> m_arrItems; // in insertion order
    std::vector<COptionItem*> m_arrTopItems;
    COptionTreeList* m_pList = nullptr; // child widgets, owned through Qt's parent
    QFrame* m_pDescriptionPane = nullptr;
    QLabel* m_pDescriptionTitle = nullptr;
    QLabel* m_pDescriptionText = nullptr;
};

} // namespace quillon
