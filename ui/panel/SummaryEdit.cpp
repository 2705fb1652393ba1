#include "ui/panel/SummaryEdit.h"

namespace quillon {

CSummaryEdit::CSummaryEdit(QWidget* pParent) : QTextEdit(pParent)
{
    setReadOnly(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

} // namespace quillon
