#include "ui/panel/ColorLabel.h"

#include <QPainter>

namespace quillon {

CColorLabel::CColorLabel(QWidget* pParent) : CColorLabel(QString(), pParent) {}

CColorLabel::CColorLabel(const QString& strText, QWidget* pParent) : QLabel(strText, pParent)
{
    // The label paints every pixel itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ApplyTextColor();
}

void CColorLabel::paintEvent(QPaintEvent* pEvent)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_clrBackground);
    }
    QLabel::paintEvent(pEvent);
}

void CColorLabel::ApplyTextColor()
{
    // Roles set on the label itself are not overridden by the palette its parent hands down.
    QPalette pal = palette();
    for (const auto eGroup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(eGroup, QPalette::WindowText, m_clrText);
        pal.setColor(eGroup, QPalette::Window, m_clrBackground);
    }
    setPalette(pal);
}

} // namespace quillon
