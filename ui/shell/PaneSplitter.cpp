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

void CPaneSplitter::SetPanes(QWidget* pLeft, QWidget* pRight)
{
    pLeft->setMinimumWidth(kLeftMinimumWidth);
    pRight->setMinimumWidth(0);
    addWidget(pLeft);
    addWidget(pRight);
    setCollapsible(0, false);
    setCollapsible(1, true);
    // A wider window widens the right pane; the left keeps its width.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
}

void CPaneSplitter::resizeEvent(QResizeEvent* pEvent)
{
    QSplitter::resizeEvent(pEvent);
    // The first real width places the bar; from then on the user and the stretch factors do.
    if (!m_bPlaced && count() == 2 && width() > 0) {
        m_bPlaced = true;
        setSizes({kLeftIdealWidth, std::max(0, width() - kLeftIdealWidth - handleWidth())});
    }
}

QSplitterHandle* CPaneSplitter::createHandle()
{
    return new CThemeHandle(orientation(), this);
}

} // namespace quillon
