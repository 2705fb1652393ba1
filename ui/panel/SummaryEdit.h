// CSummaryEdit: the read-only rich-text pane that describes the clicked PDF file, with
// its own context menu (Copy, Select All). Black text takes the palette's text colour and other
// colours are kept readable on its base colour, also when the palette changes.
#pragma once

#include "engine/run/SummaryReport.h"

#include <QTextEdit>

#include <cstdint>
#include <memory>
#include <vector>

class QMenu;

namespace quillon {

class CSummaryEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit CSummaryEdit(QWidget* pParent = nullptr);

    // The first segment replaces the whole text; each later one is appended in its format.
    void ShowSegments(const std::vector<SSummarySegment>& arrSegments, bool bReplace);

    // "C&opy" (greyed without a selection) and "Select &All"; entries carry 1103 and 1106.
    std::unique_ptr<QMenu> MakeContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    // The colour a segment of colour nColor (0xRRGGBB) is shown in under the current palette.
    QColor SegmentColor(std::uint32_t nColor) const;
    // Gives the shown text the colours of the current palette.
    void Recolor();
};

} // namespace quillon
