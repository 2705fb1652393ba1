// CColorLabel: static text that paints its whole area in the theme colour (the light blue under
// a light palette) and its text in the colour that goes with it, whatever palette its parent
// passes down later. Alignment, clipping of long texts and the font are QLabel's. GUI thread only.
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

    const QColor m_clrBackground = ThemeColor(palette());
    const QColor m_clrText = ThemeTextColor(palette());
};

} // namespace quillon
