/*
 * Lays out the shown rows of the option tree in a scroll area with a fixed row height, paints them
 * through COptionRowPainter and turns mouse and key input into selection, expanding, divider
 * drags, folder browsing and clearing, and in-place editors. m_arrRows, the flattened list of rows
 * under expanded items, is the shared state: Relayout rebuilds it, and geometry, hit tests,
 * painting and moving the selection all index into it. Row positions come from the row index and
 * the vertical scroll value, so the open editor is placed again after each scroll, resize or
 * divider move.
 */
#include "ui/kit/OptionTreeList.h"

#include "ui/kit/DialogService.h"
#include "ui/kit/OptionRowPainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace quillon {

namespace {

// So the grab band is 5 pixels wide, centred on the divider.
constexpr int kDividerGrip = 2; // pixels either side of the divider that start a drag

} // namespace

COptionTreeList::COptionTreeList(const std::vector<COptionItem*>& arrTopItems, IDialogService& dialogs,
                                 std::function<void(const COptionItem*)> fnSelected,
                                 std::function<void(const COptionItem&)> fnCommitted, QWidget* pParent)
    : QAbstractScrollArea(pParent), m_arrTopItems(arrTopItems), m_dialogs(dialogs),
      m_fnSelected(std::move(fnSelected)),
      m_editor(*this, [this, fnCommitted = std::move(fnCommitted)](COptionItem& item) {
          // The row is repainted before the caller hears of the commit, so it shows the kept
          // value.
          viewport()->update();
          fnCommitted(item);
      })
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking lets moves without a pressed button reach mouseMoveEvent, which switches the cursor
    // over the divider.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(COptionTree::kRowHeight);
}

void COptionTreeList::Relayout()
{
    m_arrRows.clear();
    // Only items under expanded parents become rows, in pre-order, with depth 0 at the top level.
    CollectRows(m_arrTopItems, 0);
    // The fit looks at collapsed items too, so expanding or collapsing does not move the divider.
    m_nFittedDivider = FitDivider();
    UpdateScrollRange();
    viewport()->update();
}

QRect COptionTreeList::RowRect(const COptionItem& item) const
{
    const auto it = std::find_if(m_arrRows.begin(), m_arrRows.end(),
                                 [&item](const SRow& row) { return row.pItem == &item; });
    // An item collapsed away has no row, and its rect is empty.
    return it == m_arrRows.end() ? QRect() : RowRectAt(static_cast<int>(it - m_arrRows.begin()));
}

QRect COptionTreeList::LabelRect(const COptionItem& item) const
{
    const auto it = std::find_if(m_arrRows.begin(), m_arrRows.end(),
                                 [&item](const SRow& row) { return row.pItem == &item; });
    if (it == m_arrRows.end()) {
        return {};
    }
    return LabelCell(item, it->nDepth, RowRectAt(static_cast<int>(it - m_arrRows.begin())), GetDividerX());
}

QSize COptionTreeList::sizeHint() const
{
    const int nDivider = FitDivider();
    int nWidth = 0;
    VisitItems(m_arrTopItems, 0, [this, nDivider, &nWidth](const COptionItem& item, int nDepth) {
        const int nNeed =
            item.IsCategory() ? LabelNeed(item, nDepth, font()) : nDivider + 1 + ValueNeed(item, font());
        nWidth = std::max(nWidth, nNeed);
    });
    const int nScrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // The height is left to the base class; the width adds the scroll bar and the frame on both
    // sides.
    return {nWidth + nScrollBar + 2 * frameWidth(), QAbstractScrollArea::sizeHint().height()};
}

QRect COptionTreeList::ValueRect(const COptionItem& item) const
{
    const QRect rcRow = RowRect(item);
    if (rcRow.isEmpty()) {
        return {};
    }
    return ValueCell(rcRow, GetDividerX());
}

QRect COptionTreeList::ClearRect(const COptionItem& item) const
{
    const QRect rcValue = ValueRect(item);
    // Empty unless the item has a clear button and its row is shown.
    return HasClearButton(item) && !rcValue.isEmpty() ? ClearButtonRect(rcValue) : QRect();
}

void COptionTreeList::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(viewport());
    painter.fillRect(pEvent->rect(), palette().color(QPalette::Base));
    // The expand column is drawn across the full viewport height, under rows and below the last
    // row alike.
    painter.fillRect(QRect(0, 0, COptionTree::kExpandColumnWidth, viewport()->height()),
                     palette().color(QPalette::Button));
    COptionRowPainter rowPainter(painter, *this, GetDividerX());
    for (int nRow = 0; nRow < static_cast<int>(m_arrRows.size()); ++nRow) {
        const QRect rcRow = RowRectAt(nRow);
        // Only rows touching the dirty area are painted; the painter receives the selection and
        // the depth for the indent.
        if (rcRow.intersects(pEvent->rect())) {
            const SRow& row = m_arrRows[nRow];
            rowPainter.Paint(*row.pItem, row.nDepth, row.pItem == m_pSelected, rcRow);
        }
    }
}

void COptionTreeList::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton) {
        return;
    }
    const QPoint pt = pEvent->position().toPoint();
    // The divider is tested first, so a press on it starts a drag without changing the selection.
    if (IsOnDivider(pt)) {
        m_bDragging = true;
        return;
    }
    const int nRow = RowAt(pt.y());
    if (nRow < 0) {
        return;
    }
    COptionItem& item = *m_arrRows[nRow].pItem;
    // Every click on a row selects it before its zone decides the action; a click on the label
    // alone only selects.
    Select(&item);
    if (pt.x() < COptionTree::kExpandColumnWidth) {
        SetExpanded(item, !item.IsExpanded());
    } else if (ClearRect(item).contains(pt)) {
        ClearFolder(item);
    } else if (pt.x() > GetDividerX()) {
        Activate(item);
    }
}

void COptionTreeList::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint pt = pEvent->position().toPoint();
    if (m_bDragging) {
        // Once dragged, the divider stays where the user left it and relayouts no longer move it.
        m_optDraggedDivider = ClampDivider(pt.x());
        viewport()->update();
        PlaceEditor();
    } else if (IsOnDivider(pt)) {
        viewport()->setCursor(Qt::SplitHCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void COptionTreeList::keyPressEvent(QKeyEvent* pEvent)
{
    // Keys an open editor passes on are not the list's.
    if (m_editor.GetEditor() != nullptr) {
        QAbstractScrollArea::keyPressEvent(pEvent);
        return;
    }
    switch (pEvent->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        MoveSelection(pEvent->key() == Qt::Key_Up ? -1 : 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (m_pSelected != nullptr) {
            // Right expands and Left collapses; SetExpanded ignores items without children.
            SetExpanded(*m_pSelected, pEvent->key() == Qt::Key_Right);
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_pSelected != nullptr) {
            Activate(*m_pSelected);
        }
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (m_pSelected != nullptr) {
            ClearFolder(*m_pSelected);
        }
        break;
    default:
        QAbstractScrollArea::keyPressEvent(pEvent);
    }
}

void COptionTreeList::resizeEvent(QResizeEvent* pEvent)
{
    QAbstractScrollArea::resizeEvent(pEvent);
    // The scroll range depends on the viewport height.
    UpdateScrollRange();
}

void COptionTreeList::changeEvent(QEvent* pEvent)
{
    QAbstractScrollArea::changeEvent(pEvent);
    if (pEvent->type() == QEvent::FontChange) {
        // A new font changes label widths and so the fitted divider.
        Relayout();
    }
}

void COptionTreeList::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    // The offsets are unused because row rects are computed from the scroll value at every paint.
    viewport()->update();
    PlaceEditor();
}

void COptionTreeList::CollectRows(const std::vector<COptionItem*>& arrItems, int nDepth)
{
    for (COptionItem* pItem : arrItems) {
        m_arrRows.push_back({pItem, nDepth});
        if (pItem->m_bExpanded) {
            CollectRows(pItem->m_arrChildren, nDepth + 1);
        }
    }
}

void COptionTreeList::VisitItems(const std::vector<COptionItem*>& arrItems, int nDepth,
                                 const std::function<void(const COptionItem&, int)>& fnVisit) const
{
    for (const COptionItem* pItem : arrItems) {
        fnVisit(*pItem, nDepth);
        VisitItems(pItem->m_arrChildren, nDepth + 1, fnVisit);
    }
}

int COptionTreeList::FitDivider() const
{
    int nDivider = COptionTree::kDividerMargin;
    VisitItems(m_arrTopItems, 0, [this, &nDivider](const COptionItem& item, int nDepth) {
        if (!item.IsCategory()) {
            nDivider = std::max(nDivider, LabelNeed(item, nDepth, font()));
        }
    });
    return nDivider;
}

void COptionTreeList::UpdateScrollRange()
{
    const int nContent = static_cast<int>(m_arrRows.size()) * COptionTree::kRowHeight;
    verticalScrollBar()->setPageStep(viewport()->height());
    // Rows of total height below the viewport give a range of 0, so nothing scrolls.
    verticalScrollBar()->setRange(0, std::max(0, nContent - viewport()->height()));
    PlaceEditor();
}

void COptionTreeList::PlaceEditor()
{
    if (const COptionItem* pItem = m_editor.GetItem(); pItem != nullptr) {
        // An open editor follows its row's value cell; a row no longer shown gives an empty rect.
        m_editor.GetEditor()->setGeometry(ValueRect(*pItem));
    }
}

int COptionTreeList::ClampDivider(int nX) const
{
    // When the viewport is narrower than twice the margin, the lower bound wins and the divider
    // sits at the margin.
    return std::max(COptionTree::kDividerMargin,
                    std::min(nX, viewport()->width() - COptionTree::kDividerMargin));
}

QRect COptionTreeList::RowRectAt(int nRow) const
{
    const int nTop = nRow * COptionTree::kRowHeight - verticalScrollBar()->value();
    return {0, nTop, viewport()->width(), COptionTree::kRowHeight};
}

int COptionTreeList::RowAt(int nY) const
{
    // Turns a viewport y into a content y by adding the scroll offset.
    const int nContentY = nY + verticalScrollBar()->value();
    const int nRow = nContentY / COptionTree::kRowHeight;
    // The sign check is needed because division truncates toward zero: a content y of -5 would
    // otherwise give row 0.
    return nContentY >= 0 && nRow < static_cast<int>(m_arrRows.size()) ? nRow : -1;
}

bool COptionTreeList::IsOnDivider(const QPoint& pt) const
{
    const int nRow = RowAt(pt.y());
    return nRow >= 0 && !m_arrRows[nRow].pItem->IsCategory() &&
           std::abs(pt.x() - GetDividerX()) <= kDividerGrip;
}

void COptionTreeList::Select(COptionItem* pItem)
{
    // Reselecting the same item neither repaints nor calls fnSelected.
    if (pItem == m_pSelected) {
        return;
    }
    m_pSelected = pItem;
    viewport()->update();
    m_fnSelected(pItem);
}

void COptionTreeList::MoveSelection(int nDelta)
{
    if (m_arrRows.empty()) {
        return;
    }
    const auto it = std::find_if(m_arrRows.begin(), m_arrRows.end(),
                                 [this](const SRow& row) { return row.pItem == m_pSelected; });
    // With nothing selected, the start is -1, so Down picks the first row and Up clamps to it as
    // well.
    const int nCurrent = it == m_arrRows.end() ? -1 : static_cast<int>(it - m_arrRows.begin());
    const int nRow = std::clamp(nCurrent + nDelta, 0, static_cast<int>(m_arrRows.size()) - 1);
    Select(m_arrRows[nRow].pItem);
    const QRect rcRow = RowRectAt(nRow);
    if (rcRow.top() < 0) {
        // A row above the viewport is scrolled to the top edge.
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rcRow.top());
    } else if (rcRow.bottom() >= viewport()->height()) {
        // QRect::bottom is top plus height minus one, hence the +1 to bring the row's last pixel
        // to the bottom edge.
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rcRow.bottom() - viewport()->height() +
                                      1);
    }
}

void COptionTreeList::SetExpanded(COptionItem& item, bool bExpanded)
{
    // Leaves and items already in the asked state skip the relayout.
    if (!item.HasChildren() || item.IsExpanded() == bExpanded) {
        return;
    }
    item.m_bExpanded = bExpanded;
    Relayout();
}

void COptionTreeList::Activate(COptionItem& item)
{
    if (item.IsReadOnly()) {
        return;
    }
    // A folder opens the folder browser instead of an in-place editor.
    if (auto* pFolder = dynamic_cast<COptionFolder*>(&item); pFolder != nullptr) {
        Browse(*pFolder);
        return;
    }
    if (std::unique_ptr<QWidget> pEditor = item.CreateEditor(); pEditor != nullptr) {
        // Items whose CreateEditor returns null are not edited in place, so activating them does
        // nothing.
        m_editor.Open(item, std::move(pEditor), *viewport(), ValueRect(item));
    }
}

void COptionTreeList::ClearFolder(COptionItem& item)
{
    if (HasClearButton(item)) {
        // The cast relies on HasClearButton being true only for COptionFolder items.
        auto& folder = static_cast<COptionFolder&>(item);
        folder.SetFolder(QString());
        RedrawItem(folder);
    }
}

void COptionTreeList::Browse(COptionFolder& folder)
{
    // The browser starts at the current folder and shows the item's prompt; an empty optional
    // means it was cancelled.
    const std::optional<QString> optFolder =
        m_dialogs.ChooseFolder(this, folder.GetFolder(), folder.GetPrompt());
    if (optFolder) {
        folder.SetFolder(*optFolder);
        // Only this row is repainted, because the row layout stays the same.
        RedrawItem(folder);
    }
}

} // namespace quillon
