/*
 * Lays out and draws one row of the option list. The free functions derive the label cell, the
 * value cell and the folder buttons from the row rectangle and the divider x, so drawing and
 * hit-testing agree. They also give the widths that labels and values need. COptionRowPainter
 * holds a painter, the list widget, its palette and the divider for one paint pass. Paint draws
 * the expand box for an item with children, then either a heading band or the label, the value and
 * the grid lines.
 */
#include "ui/kit/OptionRowPainter.h"

#include "ui/kit/OptionTree.h"
#include "ui/kit/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

constexpr int kTextMargin = 4;
constexpr int kIndentPerLevel = 10;
constexpr int kExpandBoxSize = 9;
// A folder's browse and clear buttons, and the room their icons leave to the bevel.
constexpr int kValueButtonWidth = 20;
constexpr int kButtonIconMargin = 2;

// An editable folder item shows a browse button at the right end of its value.
const COptionFolder* BrowsableFolder(const COptionItem& item)
{
    const auto* pFolder = dynamic_cast<const COptionFolder*>(&item);
    return pFolder != nullptr && !pFolder->IsReadOnly() ? pFolder : nullptr;
}

QRect BrowseButtonRect(const QRect& rcValue)
{
    // QRect::right() is left + width - 1, so the button ends on the cell's last pixel: a cell from
    // 100 with width 200 has right 299 and gets a button spanning 280 to 299.
    return {rcValue.right() - kValueButtonWidth + 1, rcValue.top(), kValueButtonWidth, rcValue.height()};
}

int LabelLeft(int nDepth)
{
    // Example: depth 2 gives 16 + 4 + 2 * 10 = 40.
    return COptionTree::kExpandColumnWidth + kTextMargin + nDepth * kIndentPerLevel;
}

QFont LabelFont(const COptionItem& item, const QFont& font)
{
    QFont fontLabel = font;
    // LabelNeed and PaintCategory both use this font, so a heading is measured as it is drawn.
    fontLabel.setBold(item.IsCategory());
    return fontLabel;
}

} // namespace

QRect LabelCell(const COptionItem& item, int nDepth, const QRect& rcRow, int nDivider)
{
    const int nLeft = LabelLeft(nDepth);
    if (item.IsCategory()) {
        // Full row height, and width rcRow.right() - nLeft, so the cell stops one pixel short of
        // the row's last column.
        return {nLeft, rcRow.top(), rcRow.right() - nLeft, rcRow.height()};
    }
    // Stops kTextMargin left of the divider and one pixel above the row's bottom, where the grid
    // line is drawn.
    return {nLeft, rcRow.top(), nDivider - kTextMargin - nLeft, COptionTree::kRowHeight - 1};
}

int LabelNeed(const COptionItem& item, int nDepth, const QFont& font)
{
    // Unrounded, as PaintText measures the text to elide it; a heading's cell ends a pixel short of
    // its row.
    const auto nText =
        static_cast<int>(std::ceil(QFontMetricsF(LabelFont(item, font)).horizontalAdvance(item.GetLabel())));
    // Example: depth 0 and a text advance of 50.3 give ceil 51 and 16 + 4 + 51 + 4 + 1 = 76.
    return LabelLeft(nDepth) + nText + kTextMargin + 1;
}

int ValueNeed(const COptionItem& item, const QFont& font)
{
    const QFontMetricsF fm(font);
    qreal dText = 0;
    // An item with no value texts leaves dText at 0, so it still needs 2 * 4 + 2 * 20 = 48.
    for (const QString& strValue : item.GetValueTexts()) {
        dText = std::max(dText, fm.horizontalAdvance(strValue));
    }
    // Example: a widest text of 100.2 gives 8 + 101 + 40 = 149.
    return 2 * kTextMargin + static_cast<int>(std::ceil(dText)) + 2 * kValueButtonWidth;
}

QRect ValueCell(const QRect& rcRow, int nDivider)
{
    // Starts one pixel past the divider line and ends on the row's right(): a divider of 150 and a
    // row right of 399 give left 151 and width 249.
    return {nDivider + 1, rcRow.top(), rcRow.right() - nDivider, COptionTree::kRowHeight - 1};
}

// Left of the browse button a clear button, while there is a folder to clear.
bool HasClearButton(const COptionItem& item)
{
    const COptionFolder* pFolder = BrowsableFolder(item);
    return pFolder != nullptr && !pFolder->GetFolder().isEmpty();
}

QRect ClearButtonRect(const QRect& rcValue)
{
    // Placed directly left of the browse button, with the same size.
    return BrowseButtonRect(rcValue).translated(-kValueButtonWidth, 0);
}

// Keeps references only, so a painter serves one paint pass while the painter and the list live.
COptionRowPainter::COptionRowPainter(QPainter& painter, const QWidget& list, int nDivider)
    : m_painter(painter), m_list(list), m_palette(list.palette()), m_nDivider(nDivider)
{
}

void COptionRowPainter::Paint(const COptionItem& item, int nDepth, bool bSelected, const QRect& rcRow)
{
    if (item.HasChildren()) {
        PaintExpandBox(rcRow, item.IsExpanded());
    }
    const QRect rcLabel = LabelCell(item, nDepth, rcRow, m_nDivider);
    if (item.IsCategory()) {
        PaintCategory(item, bSelected, rcRow, rcLabel);
    } else {
        PaintLabel(item, bSelected, rcLabel);
        PaintValue(item, ValueCell(rcRow, m_nDivider));
        // Grid lines are drawn only for non-heading rows: one along the bottom from the expand
        // column on, and one at the divider.
        m_painter.setPen(m_palette.color(QPalette::Button));
        m_painter.drawLine(COptionTree::kExpandColumnWidth, rcRow.bottom(), rcRow.right(), rcRow.bottom());
        m_painter.drawLine(m_nDivider, rcRow.top(), m_nDivider, rcRow.bottom());
    }
}

void COptionRowPainter::PaintCategory(const COptionItem& item, bool bSelected, const QRect& rcRow,
                                      const QRect& rcLabel)
{
    // The expand column keeps the list's background, so the expand box stands apart from the band.
    m_painter.fillRect(rcRow.adjusted(COptionTree::kExpandColumnWidth, 0, 0, 0), ThemeColor(m_palette));
    m_painter.setFont(LabelFont(item, m_list.font()));
    if (bSelected) {
        // Only the text's bounding box, widened by 2 pixels on each side, is highlighted, not the
        // whole band.
        const QRect rcMark =
            m_painter.boundingRect(rcLabel, Qt::AlignLeft | Qt::AlignVCenter, item.GetLabel());
        m_painter.fillRect(rcMark.adjusted(-2, 0, 2, 0), m_palette.color(QPalette::Highlight));
        m_painter.setPen(m_palette.color(QPalette::HighlightedText));
    } else {
        m_painter.setPen(ThemeTextColor(m_palette));
    }
    PaintText(rcLabel, item.GetLabel());
    // Restored, so the next row's PaintText measures in the list font again.
    m_painter.setFont(m_list.font());
}

void COptionRowPainter::PaintLabel(const COptionItem& item, bool bSelected, const QRect& rcLabel)
{
    if (bSelected) {
        // Spans the whole label column from the expand column to the divider, whatever the depth.
        m_painter.fillRect(QRect(COptionTree::kExpandColumnWidth, rcLabel.top(),
                                 m_nDivider - COptionTree::kExpandColumnWidth, rcLabel.height()),
                           m_palette.color(QPalette::Highlight));
    }
    m_painter.setPen(m_palette.color(bSelected ? QPalette::HighlightedText : QPalette::Text));
    PaintText(rcLabel, item.GetLabel());
}

void COptionRowPainter::PaintValue(const COptionItem& item, QRect rcValue)
{
    // A read-only folder shows plain text with no buttons.
    if (BrowsableFolder(item) != nullptr) {
        QRect rcButton = BrowseButtonRect(rcValue);
        PaintButton(rcButton, QStringLiteral("..."), QIcon());
        if (HasClearButton(item)) {
            rcButton = ClearButtonRect(rcValue);
            PaintButton(rcButton, QString(), m_list.style()->standardIcon(QStyle::SP_LineEditClearButton));
        }
        // The text ends one pixel left of the leftmost button: the clear button when present, else
        // the browse button.
        rcValue.setRight(rcButton.left() - 1);
    }
    m_painter.setPen(
        m_palette.color(item.IsReadOnly() ? QPalette::Disabled : QPalette::Active, QPalette::Text));
    PaintText(rcValue.adjusted(kTextMargin, 0, -kTextMargin, 0), item.GetValueText());
}

void COptionRowPainter::PaintButton(const QRect& rcButton, const QString& strText, const QIcon& icon)
{
    QStyleOptionButton option;
    option.initFrom(&m_list);
    option.rect = rcButton;
    option.text = strText;
    option.icon = icon;
    const int nIcon = m_list.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &m_list);
    const QSize szRoom = rcButton.size() - QSize(2 * kButtonIconMargin, 2 * kButtonIconMargin);
    // Example: a 20-pixel button on a row cell of height 20 leaves 16 by 16 of room, so a style's
    // small icon of 16 stays whole and a larger one is shrunk to 16.
    option.iconSize = QSize(nIcon, nIcon).boundedTo(szRoom);
    m_list.style()->drawControl(QStyle::CE_PushButton, &option, &m_painter, &m_list);
}

void COptionRowPainter::PaintExpandBox(const QRect& rcRow, bool bExpanded)
{
    // Centred in the expand column: (16 - 9) / 2 = 3 from the left, and likewise within the row's
    // height.
    const QRect rcBox((COptionTree::kExpandColumnWidth - kExpandBoxSize) / 2,
                      rcRow.top() + (rcRow.height() - kExpandBoxSize) / 2, kExpandBoxSize, kExpandBoxSize);
    m_painter.fillRect(rcBox, m_palette.color(QPalette::Base));
    m_painter.setPen(m_palette.color(QPalette::Dark));
    // A 1-pixel outline of a QRect reaches one pixel right and below it, so the rectangle is
    // shrunk to keep the frame inside the 9-pixel box.
    m_painter.drawRect(rcBox.adjusted(0, 0, -1, -1));
    m_painter.setPen(m_palette.color(QPalette::Text));
    const QPoint ptCentre = rcBox.center();
    // The minus is always drawn; the vertical stroke added for a collapsed item turns it into a
    // plus.
    m_painter.drawLine(rcBox.left() + 2, ptCentre.y(), rcBox.right() - 2, ptCentre.y());
    if (!bExpanded) {
        m_painter.drawLine(ptCentre.x(), rcBox.top() + 2, ptCentre.x(), rcBox.bottom() - 2);
    }
}

void COptionRowPainter::PaintText(const QRect& rcText, const QString& strText)
{
    // Elided with the painter's current font, so callers set the font before calling.
    const QString strShown = m_painter.fontMetrics().elidedText(strText, Qt::ElideRight, rcText.width());
    m_painter.drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, strShown);
}

} // namespace quillon
