/*
 * Shows a table of rows whose first column is a check box, over a CCheckListModel that owns the
 * texts, tooltips and checks. A delegate draws each row's box, and a custom header draws one image
 * from a rendered strip in section 0. That image goes ticked only when every row is checked, and
 * each check change recomputes it. Clicking section 0 checks or clears every row; clicking any
 * other section only records the sort column and order and emits sortRequested. Mouse presses on
 * column 0 toggle a row's check and emit rowCheckClicked. Tooltips come from the model or from a
 * per-column source, and an empty list can show a hint text.
 */
#include "ui/kit/CheckListCtrl.h"

#include "res/ResourcePaths.h"
#include "res/resource.h"
#include "ui/kit/SvgImage.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <array>

namespace quillon {

namespace {

// Pure magenta in the rendered strip is the colour key that LoadHeaderCheckStrip turns fully
// transparent.
constexpr QRgb kStripTransparent = qRgb(255, 0, 255);
// The strip holds this many images side by side, each kHeaderCheckWidth wide; a header's image
// index picks one.
constexpr int kStripImageCount = 3;
constexpr int kRowPadding = 4;
constexpr int kHintTopMargin = 10;

// Rendered once for every list of the program.
const QImage& HeaderCheckStrip()
{
    // A function-local static is built on its first call, then shared by every header.
    static const QImage imgStrip = LoadHeaderCheckStrip();
    return imgStrip;
}

// Column 0: the row's background and highlight as in any cell, then its check box centred.
class CCheckBoxDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The base paints the background, the highlight and any text first; initStyleOption has
        // removed its own indicator, so only the centred box below appears.
        QStyledItemDelegate::paint(pPainter, option, index);
        const QWidget* pWidget = option.widget;
        const QStyle* pStyle = pWidget ? pWidget->style() : QApplication::style();
        QStyleOptionButton optCheck;
        optCheck.palette = option.palette;
        optCheck.direction = option.direction;
        // The box is always drawn enabled, and on only for Qt::Checked, so a partial state shows
        // as off.
        optCheck.state = QStyle::State_Enabled;
        optCheck.state |=
            index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        const QSize size(pStyle->pixelMetric(QStyle::PM_IndicatorWidth, &optCheck, pWidget),
                         pStyle->pixelMetric(QStyle::PM_IndicatorHeight, &optCheck, pWidget));
        // Sized from the style's indicator metrics and centred in the cell in either layout
        // direction.
        optCheck.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
        pStyle->drawPrimitive(QStyle::PE_IndicatorCheckBox, &optCheck, pPainter, pWidget);
    }

protected:
    // The base would draw its own check box at the left of the cell.
    void initStyleOption(QStyleOptionViewItem* pOption, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(pOption, index);
        pOption->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    }
};

} // namespace

// The horizontal header, with the header check image centred in column 0.
class CCheckListCtrl::CHeader : public QHeaderView {
public:
    explicit CHeader(QWidget* pParent) : QHeaderView(Qt::Horizontal, pParent) {}

    int CheckImage() const { return m_nCheckImage; }

    void SetCheckImage(int nImage)
    {
        // Only section 0 is repainted, and only on a change, so repeated updates with the same
        // image cost nothing.
        if (nImage != m_nCheckImage) {
            m_nCheckImage = nImage;
            updateSection(0);
        }
    }

protected:
    void paintSection(QPainter* pPainter, const QRect& rcSection, int nLogical) const override
    {
        // The style leaves the painter clipped to nothing once it has drawn the section.
        pPainter->save();
        QHeaderView::paintSection(pPainter, rcSection, nLogical);
        pPainter->restore();
        if (nLogical != 0) {
            return;
        }
        // The image is centred in section 0 whatever its width. The source rectangle picks image
        // m_nCheckImage from the strip; image 1, for example, starts at x = kHeaderCheckWidth.
        QRect rcImage(0, 0, kHeaderCheckWidth, kHeaderCheckHeight);
        rcImage.moveCenter(rcSection.center());
        const QRect rcSource(m_nCheckImage * kHeaderCheckWidth, 0, kHeaderCheckWidth, kHeaderCheckHeight);
        pPainter->drawImage(rcImage, HeaderCheckStrip(), rcSource);
    }

private:
    int m_nCheckImage = kHeaderImageClear;
};

QImage LoadHeaderCheckStrip()
{
    // The SVG is stretched to exactly three images' width so each image lines up with the source
    // rectangles in paintSection.
    const QSize szStrip(kStripImageCount * kHeaderCheckWidth, kHeaderCheckHeight);
    QImage img = RenderSvg(ResourcePath(IDB_HEADER_CHECKS), szStrip, ESvgFit::Stretch)
                     .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        // Format_ARGB32 makes each scan line an array of QRgb, so whole pixels are compared with
        // the key, and only exact matches become transparent.
        auto* pLine = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::replace(pLine, pLine + img.width(), kStripTransparent, qRgba(0, 0, 0, 0));
    }
    return img;
}

CCheckListCtrl::CCheckListCtrl(QWidget* pParent)
    : QTableView(pParent), m_pModel(new CCheckListModel(this)), m_pHeader(new CHeader(this))
{
    setHorizontalHeader(m_pHeader);
    setModel(m_pModel);
    // Only column 0 gets the check-box delegate; the other columns use the default one.
    setItemDelegateForColumn(0, new CCheckBoxDelegate(this));
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    // With no editing, checks change only through the mouse handlers and the setters.
    setEditTriggers(NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(ScrollPerPixel);
    // Tab leaves the list instead of moving between cells.
    setTabKeyNavigation(false);

    m_pHeader->setSectionsClickable(true);
    // Column -1 means no section carries a sort indicator until a header click sets one.
    m_pHeader->setSortIndicator(-1, Qt::AscendingOrder);
    m_pHeader->setHighlightSections(false);
    m_pHeader->setStretchLastSection(false);
    // The style's minimum would widen a narrow check-box column beyond the width asked for.
    m_pHeader->setMinimumSectionSize(kHeaderCheckWidth);
    connect(m_pHeader, &QHeaderView::sectionClicked, this, &CCheckListCtrl::OnHeaderClicked);

    verticalHeader()->hide();
    // Rows of one fixed height spare the view measuring each row as it comes.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // changeEvent runs both again when the font, style or palette changes.
    UpdateRowHeight();
    ApplyInactiveHighlight();
}

void CCheckListCtrl::InsertColumn(int nColumn, const QString& strHeader, Qt::Alignment nAlign, int nWidth)
{
    // Columns can only be appended: nColumn must equal the current count and stay below
    // kMaxColumns, the same bound SetColumnTooltips checks. Any other call is ignored.
    if (nColumn != GetColumnCount() || nColumn >= kMaxColumns) {
        return;
    }
    m_pModel->AddColumn(strHeader, nAlign);
    m_pHeader->resizeSection(nColumn, nWidth);
}

int CCheckListCtrl::GetColumnCount() const
{
    return m_pModel->columnCount();
}

int CCheckListCtrl::InsertRow(int nRow)
{
    return m_pModel->InsertRow(nRow);
}

void CCheckListCtrl::DeleteRow(int nRow)
{
    // Rows out of range are ignored.
    if (nRow >= 0 && nRow < GetRowCount()) {
        m_pModel->RemoveRow(nRow);
    }
}

void CCheckListCtrl::DeleteAllRows()
{
    m_pModel->RemoveAll();
    viewport()->update(); // the empty-list hint returns, even if no row was shown yet
}

void CCheckListCtrl::AppendRows(std::vector<CCheckListModel::SRow> arrRows)
{
    // The hint is repainted only when the first rows arrive; later appends leave it alone.
    const bool bWasEmpty = GetRowCount() == 0;
    m_pModel->AppendRows(std::move(arrRows));
    if (bWasEmpty && GetRowCount() > 0) {
        viewport()->update(); // the empty-list hint goes
    }
    // Appending can change whether every row is checked, so the header image is recomputed.
    UpdateHeaderImage();
}

void CCheckListCtrl::ReorderRows(const std::vector<int>& arrOrder)
{
    m_pModel->Reorder(arrOrder);
}

void CCheckListCtrl::ClearSortIndicator()
{
    // With the column forgotten, the next click on any column sorts ascending.
    m_nSortColumn = -1;
    m_eSortOrder = Qt::AscendingOrder;
    // Shown, the indicator widens every section's size hint.
    m_pHeader->setSortIndicatorShown(false);
    m_pHeader->setSortIndicator(-1, Qt::AscendingOrder);
}

int CCheckListCtrl::GetRowCount() const
{
    return m_pModel->rowCount();
}

bool CCheckListCtrl::IsCell(int nRow, int nColumn) const
{
    return nRow >= 0 && nRow < GetRowCount() && nColumn >= 0 && nColumn < GetColumnCount();
}

void CCheckListCtrl::SetCellText(int nRow, int nColumn, const QString& strText)
{
    if (IsCell(nRow, nColumn)) {
        m_pModel->SetText(nRow, nColumn, strText);
    }
}

void CCheckListCtrl::SetCellTooltip(int nRow, int nColumn, const QString& strText)
{
    // A column with a tooltip source never reads stored tooltips, so none are stored for it.
    if (IsCell(nRow, nColumn) && !m_arrTooltipSources[static_cast<std::size_t>(nColumn)]) {
        m_pModel->SetTooltip(nRow, nColumn, strText);
    }
}

void CCheckListCtrl::SetColumnTooltips(int nColumn, std::function<QString(int nRow)> fnTooltip)
{
    if (nColumn >= 0 && nColumn < kMaxColumns) {
        m_arrTooltipSources[static_cast<std::size_t>(nColumn)] = std::move(fnTooltip);
    }
}

QString CCheckListCtrl::CellText(int nRow, int nColumn) const
{
    return IsCell(nRow, nColumn) ? m_pModel->Text(nRow, nColumn) : QString();
}

QString CCheckListCtrl::CellTooltip(int nRow, int nColumn) const
{
    if (!IsCell(nRow, nColumn)) {
        return {};
    }
    const auto& fnSource = m_arrTooltipSources[static_cast<std::size_t>(nColumn)];
    // A column source, when set, answers for every row; otherwise the model's stored text is used.
    return fnSource ? fnSource(nRow) : m_pModel->Tooltip(nRow, nColumn);
}

void CCheckListCtrl::SetRowCheck(int nRow, int nState)
{
    if (nRow < 0 || nRow >= GetRowCount()) {
        return;
    }
    // Any nonzero state checks the row, so 2 acts as 1.
    m_pModel->SetCheck(nRow, nState != 0);
    UpdateHeaderImage();
}

int CCheckListCtrl::GetRowCheck(int nRow) const
{
    if (nRow < 0 || nRow >= GetRowCount()) {
        // -1 marks a row out of range, apart from 0 (clear) and 1 (checked).
        return -1;
    }
    return m_pModel->IsChecked(nRow) ? 1 : 0;
}

int CCheckListCtrl::GetCurrentRow() const
{
    // Whole rows are highlighted, so the ranges' tops are enough.
    int nFirst = -1;
    // Takes the lowest top of all ranges, not the current index. With rows 7 and 2-3 highlighted
    // it returns 2; with nothing highlighted, -1.
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (nFirst < 0 || range.top() < nFirst) {
            nFirst = range.top();
        }
    }
    return nFirst;
}

int CCheckListCtrl::HeaderCheckImage() const
{
    return m_pHeader->CheckImage();
}

void CCheckListCtrl::SetEmptyHint(const QString& strHint)
{
    m_strEmptyHint = strHint;
    viewport()->update();
}

QString CCheckListCtrl::TooltipToShow(const QPoint& ptViewport) const
{
    const QModelIndex index = indexAt(ptViewport);
    // Column 0 never shows a tooltip.
    if (!index.isValid() || index.column() == 0) {
        return {};
    }
    const QString strTooltip = CellTooltip(index.row(), index.column());
    // Stored tooltips are cut to kCellTooltipMaxLength characters; texts from a column source are
    // shown whole.
    return m_arrTooltipSources[static_cast<std::size_t>(index.column())]
               ? strTooltip
               : strTooltip.left(kCellTooltipMaxLength);
}

void CCheckListCtrl::UpdateHeaderImage()
{
    const int nRows = GetRowCount();
    // The header is ticked only when every row is checked, and never for an empty list.
    const bool bAllChecked = nRows > 0 && m_pModel->CheckedCount() == nRows;
    m_pHeader->SetCheckImage(bAllChecked ? kHeaderImageTicked : kHeaderImageClear);
}

void CCheckListCtrl::OnHeaderClicked(int nSection)
{
    if (nSection != 0) {
        // A second click on a column sorted ascending turns it descending. Any other click,
        // including one on a descending column, sorts ascending. The view only announces the sort;
        // reordering is left to whoever handles sortRequested.
        const bool bFlip = nSection == m_nSortColumn && m_eSortOrder == Qt::AscendingOrder;
        m_nSortColumn = nSection;
        m_eSortOrder = bFlip ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_pHeader->setSortIndicatorShown(true);
        m_pHeader->setSortIndicator(m_nSortColumn, m_eSortOrder);
        emit sortRequested(m_nSortColumn, m_eSortOrder);
        return;
    }
    // The header turns its own indicator on any click; the check box's column sorts nothing.
    m_pHeader->setSortIndicator(m_nSortColumn, m_eSortOrder);
    // The click toggles from what the header shows, so a clear header checks every row even when
    // some were already checked, and a ticked one clears them all.
    const bool bCheck = m_pHeader->CheckImage() != kHeaderImageTicked;
    m_pModel->SetAllChecks(bCheck);
    m_pHeader->SetCheckImage(bCheck ? kHeaderImageTicked : kHeaderImageClear);
}

void CCheckListCtrl::keyPressEvent(QKeyEvent* pEvent)
{
    // Highlighting every row here would leave Del to remove them all.
    if (pEvent->matches(QKeySequence::SelectAll)) {
        // Accepting the event ends it here, so the base view never selects every row.
        pEvent->accept();
        return;
    }
    QTableView::keyPressEvent(pEvent);
}

void CCheckListCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    const Qt::MouseButton nButton = pEvent->button();
    const QModelIndex index = indexAt(pEvent->position().toPoint());
    const int nRow = index.row();
    const bool bToggle = nButton == Qt::LeftButton && index.isValid() && index.column() == 0;
    if (bToggle) {
        // The check flips before the base handler moves the selection, so listeners of selection
        // changes already see the new check.
        SetRowCheck(nRow, GetRowCheck(nRow) == 1 ? 0 : 1);
    }
    QTableView::mousePressEvent(pEvent);
    // A plain press on a highlighted row leaves the other highlighted rows to the release,
    // in case a drag starts; the list has no dragging, and listeners want the final set.
    const bool bPlain = !(pEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    // The selection collapses at once to the pressed row: with rows 2-5 highlighted, a plain press
    // on 3 leaves only 3, as the release would.
    if (nButton == Qt::LeftButton && bPlain && index.isValid() && selectionModel()->isSelected(index)) {
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    if (bToggle) {
        emit rowCheckClicked(nRow);
    }
    // Left and right presses both count as clicks on the list, wherever they land, including empty
    // space.
    if (nButton == Qt::LeftButton || nButton == Qt::RightButton) {
        emit listClicked();
    }
}

void CCheckListCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // A quick second click on a check box toggles it again, as a slower one would.
    const QModelIndex index = indexAt(pEvent->position().toPoint());
    if (pEvent->button() == Qt::LeftButton && index.isValid() && index.column() == 0) {
        // The double click is replayed as a press, which toggles the box and emits the same
        // signals, and the base double-click handling is skipped.
        QMouseEvent evPress(QEvent::MouseButtonPress, pEvent->position(), pEvent->scenePosition(),
                            pEvent->globalPosition(), pEvent->button(), pEvent->buttons(),
                            pEvent->modifiers(), pEvent->pointingDevice());
        mousePressEvent(&evPress);
        return;
    }
    QTableView::mouseDoubleClickEvent(pEvent);
}

bool CCheckListCtrl::viewportEvent(QEvent* pEvent)
{
    if (pEvent->type() != QEvent::ToolTip) {
        return QTableView::viewportEvent(pEvent);
    }
    const auto* pHelp = static_cast<QHelpEvent*>(pEvent);
    const QString strTip = TooltipToShow(pHelp->pos());
    // An empty tip hides any tooltip on show, so moving onto a cell without one clears the last.
    if (strTip.isEmpty()) {
        QToolTip::hideText();
    } else {
        // Leaving the cell ends the tooltip, so the next cell shows its own.
        QToolTip::showText(pHelp->globalPos(), strTip, viewport(), visualRect(indexAt(pHelp->pos())));
    }
    // Tooltip events are always taken here, so the base view's own tooltip handling never runs.
    return true;
}

void CCheckListCtrl::paintEvent(QPaintEvent* pEvent)
{
    QTableView::paintEvent(pEvent);
    // The hint appears only over an empty list with a non-empty hint text, drawn after the base
    // painting.
    if (GetRowCount() > 0 || m_strEmptyHint.isEmpty()) {
        return;
    }
    QPainter painter(viewport());
    painter.setFont(QApplication::font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Drawn centred, kHintTopMargin pixels below the top, and wrapped to the viewport's width.
    painter.drawText(viewport()->rect().adjusted(0, kHintTopMargin, 0, 0),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_strEmptyHint);
}

void CCheckListCtrl::changeEvent(QEvent* pEvent)
{
    QTableView::changeEvent(pEvent);
    switch (pEvent->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // Font and style changes alter the text height and the indicator size, so the row height
        // is worked out again.
        UpdateRowHeight();
        break;
    case QEvent::PaletteChange:
        // A palette change can bring back the style's inactive highlight, so the button colours
        // are applied again.
        ApplyInactiveHighlight();
        break;
    default:
        break;
    }
}

void CCheckListCtrl::UpdateRowHeight()
{
    const int nIndicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // Each row is as tall as the larger of a text line and the indicator, plus kRowPadding: a
    // 16-pixel line and a 13-pixel indicator give 20.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), nIndicator) + kRowPadding);
}

void CCheckListCtrl::ApplyInactiveHighlight()
{
    // Without focus the highlight stays in view on the button face, as a Windows list
    // shows it. Setting the palette comes back here once, with nothing left to change.
    QPalette pal = palette();
    // The inactive button colours become the inactive highlight colours below.
    const QColor clrFace = pal.color(QPalette::Inactive, QPalette::Button);
    const QColor clrFaceText = pal.color(QPalette::Inactive, QPalette::ButtonText);
    if (pal.color(QPalette::Inactive, QPalette::Highlight) == clrFace &&
        pal.color(QPalette::Inactive, QPalette::HighlightedText) == clrFaceText) {
        return;
    }
    pal.setColor(QPalette::Inactive, QPalette::Highlight, clrFace);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, clrFaceText);
    setPalette(pal);
}

} // namespace quillon
