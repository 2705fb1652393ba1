// The rows of COptionTree's list as drawn: where a row's value cell and its folder buttons lie
// (the list hit-tests the same places), and COptionRowPainter, which draws a row. GUI thread
// only.
#pragma once

#include <QRect>

class QIcon;
class QPainter;
class QPalette;
class QString;
class QWidget;

namespace quillon {

class COptionItem;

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
    void PaintCategory(const COptionItem& item, bool bSelected, const QRect& rcRow, int nLabelLeft);
    void PaintLabel(const COptionItem& item, bool bSelected, const QRect& rcRow, int nLabelLeft);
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
