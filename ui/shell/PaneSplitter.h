// CPaneSplitter: the main window's two side-by-side panes. The left pane starts 480 pixels
// wide and never gets narrower than 400 or collapses; the right pane may shrink to nothing.
// The bar is drawn in the theme colour.
#pragma once

#include <QSplitter>

namespace quillon {

class CPaneSplitter : public QSplitter {
    Q_OBJECT

public:
    static constexpr int kLeftIdealWidth = 480;
    static constexpr int kLeftMinimumWidth = 400;

    explicit CPaneSplitter(QWidget* pParent = nullptr);

    // Sets the two panes; the splitter takes them over.
    void SetPanes(QWidget* pLeft, QWidget* pRight);

protected:
    QSplitterHandle* createHandle() override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    bool m_bPlaced = false;
};

} // namespace quillon
