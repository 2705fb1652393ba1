// CPaneSplitter: the main window's two side-by-side panes. The main pane on the left takes every
// pixel the window gains or loses and never gets narrower than 400 or collapses; the side pane on
// the right keeps its width, which starts as its size hint asks unless one was set, and may be
// dragged down to nothing. The bar is drawn in the theme colour.
#pragma once

#include <QSplitter>

#include <optional>

namespace quillon {

class CPaneSplitter : public QSplitter {
    Q_OBJECT

public:
    static constexpr int kMainMinimumWidth = 400;

    explicit CPaneSplitter(QWidget* pParent = nullptr);

    // Sets the two panes; the splitter takes them over.
    void SetPanes(QWidget* pMain, QWidget* pSide);

    // The side pane's width; 0 while it is collapsed. Before the first width, the one it will get.
    int GetSideWidth() const;
    // Gives the side pane nWidth, as far as the main pane's minimum leaves room; before the
    // splitter has its first width, from then.
    void SetSideWidth(int nWidth);

protected:
    QSplitterHandle* createHandle() override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // The width set, or else the one the side pane asks for.
    int StartSideWidth() const;
    void PlaceBar(int nSideWidth);

    bool m_bPlaced = false;
    std::optional<int> m_optSideWidth; // set before the first width
};

} // namespace quillon
