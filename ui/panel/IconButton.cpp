/*
 * Draws a flat, icon-only button and makes the darkened image it shows when disabled. Icons are
 * rendered from SVG into ARGB32 images when they are set. paintEvent fills the face unless the
 * button is transparent, draws a frame only while it is hovered or pressed, and then centres the
 * icon, shifted when pressed. The mouse, focus and change events share only the hover flag:
 * StartHovering and EndHovering change it and repaint only on a real change.
 */
#include "ui/panel/IconButton.h"

#include "res/ResourcePaths.h"
#include "ui/kit/SvgImage.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace quillon {

namespace {

constexpr int kPressedOffset = 1;

QRgb DarkenPixel(QRgb px)
{
    const int nRed = qRed(px);
    const int nGreen = qGreen(px);
    const int nBlue = qBlue(px);
    if (nRed == 0 && nGreen == 0 && nBlue == 0) {
        return px;
    }
    // Integer 3/4 truncates exactly as multiplying by 0.75 and dropping the fraction.
    return qRgba(nRed * 3 / 4, nGreen * 3 / 4, nBlue * 3 / 4, qAlpha(px));
}

} // namespace

QImage MakeDisabledIconImage(const QImage& imgNormal)
{
    if (imgNormal.isNull()) {
        return {};
    }
    // Straight (not premultiplied) alpha, so the colour channels are the icon's own.
    QImage imgDisabled = imgNormal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < imgDisabled.height(); ++y) {
        // In Format_ARGB32 each scan line is a row of 32-bit QRgb values, so the pixels are
        // rewritten in place: a red of 200 becomes 150, and 1 becomes 0.
        auto* pLine = reinterpret_cast<QRgb*>(imgDisabled.scanLine(y));
        for (int x = 0; x < imgDisabled.width(); ++x) {
            pLine[x] = DarkenPixel(pLine[x]);
        }
    }
    return imgDisabled;
}

QImage RenderSvgIcon(const QString& strSvgPath, int nSize)
{
    // The conversion fixes the format whatever RenderSvg returns; a null image stays null.
    return RenderSvg(strSvgPath, QSize(nSize, nSize), ESvgFit::Stretch)
        .convertToFormat(QImage::Format_ARGB32);
}

CIconButton::CIconButton(QWidget* pParent) : QAbstractButton(pParent)
{
    // Movement reports let a press that started elsewhere be told apart from a real entry.
    setMouseTracking(true);
    // Tooltips show even when the button's window is not the active one.
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

bool CIconButton::SetButtonIcon(const QString& strSvgPath, bool bMakeDisabled)
{
    m_imgNormal = RenderSvgIcon(strSvgPath);
    // Without bMakeDisabled any earlier disabled image is dropped, so IconToDraw falls back to the
    // normal icon while the button is disabled.
    m_imgDisabled = bMakeDisabled ? MakeDisabledIconImage(m_imgNormal) : QImage();
    update();
    // Success is judged by the normal image alone; on failure both images are null and paintEvent
    // draws no icon.
    return !m_imgNormal.isNull();
}

bool CIconButton::SetButtonIcon(int nIconId, bool bMakeDisabled)
{
    return SetButtonIcon(ResourcePath(nIconId), bMakeDisabled);
}

void CIconButton::SetTooltipText(const QString& strText, bool bActive)
{
    m_strTooltip = strText;
    setToolTip(bActive ? strText : QString());
}

void CIconButton::SetTransparent()
{
    // Qt composes a child that paints no background over its parent's pixels, so leaving
    // the face unpainted shows exactly the parent's background, whatever draws it.
    m_bTransparent = true;
    setAutoFillBackground(false);
}

QSize CIconButton::sizeHint() const
{
    return {kIconButtonIconSize, kIconButtonIconSize};
}

void CIconButton::paintEvent(QPaintEvent* /*pEvent*/)
{
    QPainter painter(this);
    if (!m_bTransparent) {
        painter.fillRect(rect(), palette().color(QPalette::Button));
    }
    const bool bPressed = isDown();
    DrawFrame(painter, bPressed);
    const QImage& imgIcon = IconToDraw();
    if (imgIcon.isNull()) {
        return;
    }
    // Integer halving centres the icon: a 32-pixel icon on a 35-pixel-wide button starts at x 1,
    // leaving 2 pixels on the right.
    QPoint ptIcon((width() - imgIcon.width()) / 2, (height() - imgIcon.height()) / 2);
    if (bPressed) {
        ptIcon += QPoint(kPressedOffset, kPressedOffset);
    }
    painter.drawImage(ptIcon, imgIcon);
}

void CIconButton::DrawFrame(QPainter& painter, bool bPressed) const
{
    // At rest nothing is drawn, so the face or the parent shows with no edge.
    if (!bPressed && !m_bHovering) {
        return;
    }
    const QColor clrLight = palette().color(QPalette::Light);
    const QColor clrShadow = palette().color(QPalette::Dark);
    // Swapping the light and dark edges turns the raised frame into a sunken one: when pressed,
    // the shadow goes top-left and the light bottom-right.
    const QColor& clrTopLeft = bPressed ? clrShadow : clrLight;
    const QColor& clrBottomRight = bPressed ? clrLight : clrShadow;
    const int nRight = width() - 1;
    const int nBottom = height() - 1;
    // Four one-pixel strips on the outer edge; bottom and right come last, so they cover the
    // corners they share with top and left.
    painter.fillRect(0, 0, width(), 1, clrTopLeft);
    painter.fillRect(0, 0, 1, height(), clrTopLeft);
    painter.fillRect(0, nBottom, width(), 1, clrBottomRight);
    painter.fillRect(nRight, 0, 1, height(), clrBottomRight);
}

const QImage& CIconButton::IconToDraw() const
{
    // A disabled button with no darkened image shows its normal icon.
    if (!isEnabled() && !m_imgDisabled.isNull()) {
        return m_imgDisabled;
    }
    return m_imgNormal;
}

void CIconButton::enterEvent(QEnterEvent* pEvent)
{
    // Dragging onto the button with the left button held does not light it.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        StartHovering();
    }
    QAbstractButton::enterEvent(pEvent);
}

void CIconButton::leaveEvent(QEvent* pEvent)
{
    EndHovering();
    QAbstractButton::leaveEvent(pEvent);
}

void CIconButton::mouseMoveEvent(QMouseEvent* pEvent)
{
    const bool bLeftHeld = pEvent->buttons() & Qt::LeftButton;
    // Outside the rectangle hover ends, as for a press that holds the mouse and is dragged out.
    // Inside, hover starts unless the left button is held while not already hovering, so a press
    // begun elsewhere and dragged in stays unlit.
    if (!rect().contains(pEvent->position().toPoint())) {
        EndHovering();
    } else if (!bLeftHeld || m_bHovering) {
        StartHovering();
    }
    QAbstractButton::mouseMoveEvent(pEvent);
}

void CIconButton::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // A quick second click is a second press, so two clicks give two commands.
    mousePressEvent(pEvent);
}

void CIconButton::focusOutEvent(QFocusEvent* pEvent)
{
    EndHovering();
    QAbstractButton::focusOutEvent(pEvent);
}

void CIconButton::changeEvent(QEvent* pEvent)
{
    const QEvent::Type eType = pEvent->type();
    // Hover ends when the button is disabled or its window stops being active, so no frame from
    // before is left drawn.
    if ((eType == QEvent::EnabledChange && !isEnabled()) ||
        (eType == QEvent::ActivationChange && !isActiveWindow())) {
        EndHovering();
    }
    QAbstractButton::changeEvent(pEvent);
}

void CIconButton::StartHovering()
{
    // Checked here, so no path can light a disabled button.
    if (!m_bHovering && isEnabled()) {
        m_bHovering = true;
        update();
    }
}

void CIconButton::EndHovering()
{
    if (m_bHovering) {
        m_bHovering = false;
        update();
    }
}

} // namespace quillon
