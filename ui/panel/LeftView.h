// CLeftView: the left pane of the main window; its conversion panel covers it whole.
#pragma once

#include "ui/panel/ConvertPanel.h"

#include <QWidget>

namespace quillon {

class CLeftView : public QWidget {
    Q_OBJECT

public:
    CLeftView(const SUiServices& services, ConversionOptions& options, const SRunEngine& engine,
              QWidget* pParent = nullptr);

    CConvertPanel& Panel() { return m_panel; }

private:
    CConvertPanel m_panel;
};

} // namespace quillon
