/*
 * Shows an underlined label that opens its target through the shell service on a left click
 * released inside it or on Return, Enter or Space, and reports a failed open through the message
 * box service. A successful open marks it visited, which switches the colour source from Link to
 * LinkVisited. The text colour is written into the label's WindowText for all three palette
 * groups, checked with ReadableColor against the parent's window and text colours, and worked out
 * again on each palette change.
 */
#include "ui/kit/HyperLink.h"

#include "ui/kit/Theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace quillon {

CHyperLink::CHyperLink(IShellService& shell, IMessageBoxService& messages, QWidget* pParent)
    : QLabel(pParent), m_shell(shell), m_messages(messages)
{
    // Targets come from settings; markup in them must show as text.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QFont fontLink = font();
    fontLink.setUnderline(true);
    setFont(fontLink);
    ApplyTextColor();
}

void CHyperLink::SetUrl(const QString& strUrl)
{
    m_strUrl = strUrl;
    setToolTip(strUrl);
    adjustSize();
}

void CHyperLink::mousePressEvent(QMouseEvent* pEvent)
{
    // Only a left press arms a click; a press of any other button disarms it.
    m_bPressed = pEvent->button() == Qt::LeftButton;
    pEvent->accept();
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // The press and the release must both be left-button ones and the release must fall inside the
    // label, so dragging off before releasing opens nothing.
    const bool bClicked =
        m_bPressed && pEvent->button() == Qt::LeftButton && rect().contains(pEvent->position().toPoint());
    m_bPressed = false;
    pEvent->accept();
    if (bClicked) {
        OpenTarget();
    }
}

void CHyperLink::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        pEvent->accept();
        OpenTarget();
        break;
    default:
        QLabel::keyPressEvent(pEvent);
    }
}

void CHyperLink::paintEvent(QPaintEvent* pEvent)
{
    QLabel::paintEvent(pEvent);
    if (hasFocus()) {
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CHyperLink::OpenTarget()
{
    // With no target nothing opens and nothing is reported.
    if (m_strUrl.isEmpty()) {
        return;
    }
    if (!m_shell.OpenUrl(m_strUrl)) {
        ReportNotOpened(m_messages, m_strUrl);
        return;
    }
    // The visited colour applies only after the shell reported success.
    m_bVisited = true;
    ApplyTextColor();
}

QColor CHyperLink::TextColor() const
{
    // The label's own text colour is this one, so the ground and the plain text are its parent's.
    const QPalette palAround =
        parentWidget() != nullptr ? parentWidget()->palette() : QApplication::palette(this);
    // The link colour comes from the label's own palette, while the ground and plain text it is
    // checked against come from the surroundings.
    return ReadableColor(palette().color(m_bVisited ? QPalette::LinkVisited : QPalette::Link),
                         palAround.color(QPalette::Window), palAround.color(QPalette::WindowText));
}

void CHyperLink::changeEvent(QEvent* pEvent)
{
    QLabel::changeEvent(pEvent);
    // Setting the same colour again changes nothing, so this ends.
    if (pEvent->type() == QEvent::PaletteChange) {
        ApplyTextColor();
    }
}

void CHyperLink::ApplyTextColor()
{
    const QColor clrText = TextColor();
    // Only the active WindowText is compared; the early return means setPalette, which sends
    // PaletteChange, is called only when the colour differs.
    if (palette().color(QPalette::WindowText) == clrText) {
        return;
    }
    QPalette pal = palette();
    // All three groups get the colour, so the link looks the same when the window is inactive or
    // the label disabled.
    for (const auto eGroup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(eGroup, QPalette::WindowText, clrText);
    }
    setPalette(pal);
}

} // namespace quillon
