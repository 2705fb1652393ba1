// The rows of COptionTree's list as drawn: where a row's label, value cell and folder buttons lie
// (the list hit-tests the same places), the widths labels and values need, and COptionRowPainter,
// which draws a row in the colours of the list's palette. GUI thread only.
#pragma once

#include <QRect>

class QFont;
class QIcon;
class QPainter;
class QPalette;
class QString;
class QWidget;

namespace quillon {

class COptionItem;

// Where a row's label is drawn: right of the expand column and the indentation of its depth, up to
// the divider; a heading's across the rest of the row.
QRect LabelCell(const COptionItem& item, int nDepth, const QRect& rcRow, int nDivider);
// The least x of the divider that shows the label whole in font; for a heading, which has no
// divider, the least width of the row.
int LabelNeed(const COptionItem& item, int nDepth, const QFont& font);
// The width a value cell needs for the widest text the item may show in font, with room for two
// buttons: a folder's, or an open editor's arrows.
int ValueNeed(const COptionItem& item, const QFont& font);
// The value part of a row, right of the divider and above the grid line.
QRect ValueCell(const QRect& rcRow, int nDivider);
// Whether the value cell shows a clear button: an editable folder item with a folder.
bool HasClearButton(const COptionItem& item);
QRect ClearButtonRect(const QRect& rcValue);

// Draws the rows of the list: the expand box, a heading across the full width, or the label
// and the value on either side of the divider.
class COptionRowPainter {
public:
    COptionRowPainter(QPainter& painter, const QWidget& list, int nDivider);

    void Paint(const COptionItem& item, int nDepth, bool bSelected, const QRect& rcRow);

private:
    void PaintCategory(const COptionItem& item, bool bSelected, const QRect& rcRow, const QRect& rcLabel);
    void PaintLabel(const COptionItem& item, bool bSelected, const QRect& rcLabel);
    void PaintValue(const COptionItem& item, QRect rcValue);
    void PaintButton(const QRect& rcButton, const QString& strText, const QIcon& icon);
    void PaintExpandBox(const QRect& rcRow, bool bExpanded);
    void PaintText(const QRect& rcText, const QString& strText);

    QPainter& m_painter;
    const QWidget& m_list;
    const QPalette& m_palette;
    int m_nDivider;
};

} // namespace quillon
