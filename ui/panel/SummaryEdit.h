// CSummaryEdit: the read-only rich-text pane that describes the clicked PDF file.
#pragma once

#include <QTextEdit>

namespace quillon {

class CSummaryEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit CSummaryEdit(QWidget* pParent = nullptr);
};

} // namespace quillon
