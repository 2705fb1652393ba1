#include "ui/panel/SummaryEdit.h"

#include "res/resource.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextCursor>

namespace quillon {

CSummaryEdit::CSummaryEdit(QWidget* pParent) : QTextEdit(pParent)
{
    setReadOnly(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void CSummaryEdit::ShowSegments(const std::vector<SSummarySegment>& arrSegments, bool bReplace)
{
    if (bReplace) {
        clear();
    }
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    for (const SSummarySegment& segment : arrSegments) {
        QTextCharFormat format;
        format.setFontWeight(segment.bBold ? QFont::Bold : QFont::Normal);
        format.setFontUnderline(segment.bUnderline);
        format.setForeground(QColor::fromRgb(segment.nColor));
        cursor.insertText(
            QString::fromLocal8Bit(segment.strText.data(), static_cast<qsizetype>(segment.strText.size())),
            format);
    }
}

std::unique_ptr<QMenu> CSummaryEdit::MakeContextMenu()
{
    auto pMenu = std::make_unique<QMenu>(this);
    QAction* pCopy = pMenu->addAction(QStringLiteral("C&opy"), this, &QTextEdit::copy);
    pCopy->setData(ID_SUMMARY_COPY);
    pCopy->setEnabled(textCursor().hasSelection());
    pMenu->addAction(QStringLiteral("Select &All"), this, &QTextEdit::selectAll)
        ->setData(ID_SUMMARY_SELECT_ALL);
    return pMenu;
}

void CSummaryEdit::contextMenuEvent(QContextMenuEvent* pEvent)
{
    setFocus(Qt::MouseFocusReason);
    MakeContextMenu()->exec(pEvent->globalPos());
}

} // namespace quillon
