/*
 * Lays out two horizontal panes and places the bar only once the splitter has a real width,
 * holding any requested side width until then. From then on, the stretch factors give the left
 * pane whatever the window gains, and the user's drags move the bar.
 */
#include "ui/shell/PaneSplitter.h"

#include "ui/kit/Theme.h"

#include <QPainter>

#include <algorithm>

namespace quillon {

namespace {

class CThemeHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ThemeColor(palette()));
    }
};

} // namespace

CPaneSplitter::CPaneSplitter(QWidget* pParent) : QSplitter(Qt::Horizontal, pParent)
{
    setChildrenCollapsible(false);
}

void CPaneSplitter::SetPanes(QWidget* pMain, QWidget* pSide)
{
    pMain->setMinimumWidth(kMainMinimumWidth);
    pSide->setMinimumWidth(0);
    addWidget(pMain);
    addWidget(pSide);
    setCollapsible(0, false);
    setCollapsible(1, true);
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
}

int CPaneSplitter::GetSideWidth() const
{
    if (count() != 2) {
        return 0;
    }
    // Before placement, sizes() holds no real widths, so the width the pane will get is reported
    // instead.
    return m_bPlaced ? sizes().last() : StartSideWidth();
}

void CPaneSplitter::SetSideWidth(int nWidth)
{
    if (m_bPlaced) {
        PlaceBar(nWidth);
    } else {
        m_optSideWidth = nWidth;
    }
}

void CPaneSplitter::resizeEvent(QResizeEvent* pEvent)
{
    QSplitter::resizeEvent(pEvent);
    // The first real width places the bar; from then on the user and the stretch factors do.
    if (!m_bPlaced && count() == 2 && width() > 0) {
        m_bPlaced = true;
        PlaceBar(StartSideWidth());
    }
}

int CPaneSplitter::StartSideWidth() const
{
    return m_optSideWidth.value_or(widget(1)->sizeHint().width());
}

void CPaneSplitter::PlaceBar(int nSideWidth)
{
    // With a width of 1000 and a handle of 5, the side pane gets at most 595: asking for 700 gives
    // 595, and asking for -10 gives 0; std::max keeps the bound at 0 on a window narrower than
    // 405.
    const int nSide = std::clamp(nSideWidth, 0, std::max(0, width() - handleWidth() - kMainMinimumWidth));
    setSizes({width() - handleWidth() - nSide, nSide});
}

QSplitterHandle* CPaneSplitter::createHandle()
{
    return new CThemeHandle(orientation(), this);
}

} // namespace quillon
