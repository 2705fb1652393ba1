#include "ui/kit/HyperLink.h"

#include <QMouseEvent>

namespace quillon {

CHyperLink::CHyperLink(IShellService& shell, QWidget* pParent) : QLabel(pParent), m_shell(shell)
{
    // Targets come from settings; markup in them must show as text.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont fontLink = font();
    fontLink.setUnderline(true);
    setFont(fontLink);
    SetTextColor(LinkColor());
}

void CHyperLink::SetUrl(const QString& strUrl)
{
    m_strUrl = strUrl;
    setToolTip(strUrl);
    adjustSize();
}

void CHyperLink::mousePressEvent(QMouseEvent* pEvent)
{
    m_bPressed = pEvent->button() == Qt::LeftButton;
    pEvent->accept();
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const bool bClicked =
        m_bPressed && pEvent->button() == Qt::LeftButton && rect().contains(pEvent->position().toPoint());
    m_bPressed = false;
    pEvent->accept();
    if (bClicked && !m_strUrl.isEmpty()) {
        m_shell.OpenUrl(m_strUrl);
        m_bVisited = true;
        SetTextColor(VisitedColor());
    }
}

void CHyperLink::SetTextColor(const QColor& clrText)
{
    QPalette pal = palette();
    for (const auto eGroup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(eGroup, QPalette::WindowText, clrText);
    }
    setPalette(pal);
}

} // namespace quillon
