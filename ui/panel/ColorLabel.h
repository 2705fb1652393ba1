// CColorLabel: static text that paints its whole area in the theme's light blue,
// RGB(207, 234, 254), and its text in black, whatever palette its parent passes down.
// Alignment, clipping of long texts and the font are QLabel's. GUI thread only.
#pragma once

#include "ui/kit/Theme.h"

#include <QColor>
#include <QLabel>

namespace quillon {

class CColorLabel : public QLabel {
    Q_OBJECT

public:
    explicit CColorLabel(QWidget* pParent = nullptr);
    explicit CColorLabel(const QString& strText, QWidget* pParent = nullptr);

    QColor BackgroundColor() const { return m_clrBackground; }
    QColor TextColor() const { return m_clrText; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void ApplyTextColor();

    const QColor m_clrBackground = ThemeColor();
    const QColor m_clrText{0, 0, 0};
};

} // namespace quillon
