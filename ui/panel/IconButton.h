// CIconButton: a flat push button that shows only an icon, with a tooltip.
//
// At rest it draws no face and no frame; while the pointer is over it (whether or not its
// window is active) a 1-pixel raised frame; while pressed a 1-pixel sunken frame with the
// icon moved 1 pixel right and 1 down; while disabled the darkened icon when one was made.
// No caption and no focus rectangle are drawn. GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QString>

namespace quillon {

// Side of the square icons the buttons show, in pixels.
inline constexpr int kIconButtonIconSize = 32;

// The disabled form of an icon image: every pixel whose red, green and blue are all 0
// stays as it is; every other pixel has red, green and blue multiplied by 0.75 and
// truncated (255 -> 191, 1 -> 0). Alpha is kept. Returns a Format_ARGB32 image of the
// same size; a null image gives a null image.
QImage MakeDisabledIconImage(const QImage& imgNormal);

// Renders an SVG file or Qt resource into a Format_ARGB32 image of nSize x nSize pixels on
// a transparent ground. Returns a null image when the SVG cannot be read.
QImage RenderSvgIcon(const QString& strSvgPath, int nSize = kIconButtonIconSize);

class CIconButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CIconButton(QWidget* pParent = nullptr);

    // Loads the icon (an SVG, rendered at 32 x 32) as the normal icon; with bMakeDisabled
    // also derives the darkened disabled icon, otherwise drops any earlier one. Repaints.
    // Returns false, leaving the button without an icon, when the SVG cannot be read.
    bool SetButtonIcon(const QString& strSvgPath, bool bMakeDisabled);
    // The same for an icon number of res/resource.h.
    bool SetButtonIcon(int nIconId, bool bMakeDisabled);

    // Sets the tooltip text; an inactive tooltip keeps the text but shows nothing.
    void SetTooltipText(const QString& strText, bool bActive);
    QString TooltipText() const { return m_strTooltip; }

    // Leaves the parent's background showing around the icon instead of the button face.
    // Takes effect at the next paint.
    void SetTransparent();

    bool IsHovering() const { return m_bHovering; }
    QImage NormalIcon() const { return m_imgNormal; }
    QImage DisabledIcon() const { return m_imgDisabled; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void StartHovering();
    void EndHovering();
    void DrawFrame(QPainter& painter, bool bPressed) const;
    const QImage& IconToDraw() const;

    QImage m_imgNormal;
    QImage m_imgDisabled;
    QString m_strTooltip;
    bool m_bHovering = false;
    bool m_bTransparent = false;
};

} // namespace quillon
