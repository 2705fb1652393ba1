/*
 * Fills the left pane with the conversion panel through a vertical layout without margins, so the
 * panel covers the pane edge to edge.
 */
#include "ui/panel/LeftView.h"

#include <QVBoxLayout>

namespace quillon {

CLeftView::CLeftView(const SUiServices& services, ConversionOptions& options, const SRunEngine& engine,
                     QWidget* pParent)
    : QWidget(pParent), m_panel(services, options, engine, this)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(&m_panel);
}

} // namespace quillon
