#include "ui/panel/LeftView.h"

#include <QResizeEvent>

namespace quillon {

CLeftView::CLeftView(const SUiServices& services, ConversionOptions& options, const SRunEngine& engine,
                     QWidget* pParent)
    : QWidget(pParent), m_panel(services, options, engine, this)
{
}

void CLeftView::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    m_panel.setGeometry(rect());
}

} // namespace quillon
