/*
 * Shows summary segments as formatted text and keeps their colours readable. Each inserted piece
 * stores its summary colour as a format property. On a palette change, Recolor reads that property
 * back from every fragment and applies SegmentColor again. The context menu is built anew for each
 * request.
 */
#include "ui/panel/SummaryEdit.h"

#include "res/resource.h"
#include "ui/kit/Theme.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>

namespace quillon {

namespace {

// Where a piece of text keeps the colour the summary gave it, for a later palette.
constexpr int kSegmentColor = QTextFormat::UserProperty;

} // namespace

CSummaryEdit::CSummaryEdit(QWidget* pParent) : QTextEdit(pParent)
{
    setReadOnly(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void CSummaryEdit::ShowSegments(const std::vector<SSummarySegment>& arrSegments, bool bReplace)
{
    if (bReplace) {
        clear();
    }
    QTextCursor cursor(document());
    // New segments are appended at the end, whether or not the text was cleared first.
    cursor.movePosition(QTextCursor::End);
    for (const SSummarySegment& segment : arrSegments) {
        QTextCharFormat format;
        format.setFontWeight(segment.bBold ? QFont::Bold : QFont::Normal);
        format.setFontUnderline(segment.bUnderline);
        format.setProperty(kSegmentColor, segment.nColor);
        format.setForeground(SegmentColor(segment.nColor));
        cursor.insertText(
            QString::fromLocal8Bit(segment.strText.data(), static_cast<qsizetype>(segment.strText.size())),
            format);
    }
}

QColor CSummaryEdit::SegmentColor(std::uint32_t nColor) const
{
    const QPalette& pal = palette();
    // Black is the summary's plain text: the palette's text colour, light under a dark theme.
    if (nColor == 0) {
        return pal.color(QPalette::Text);
    }
    // Any other colour is passed to ReadableColor together with the palette's base and text
    // colours.
    return ReadableColor(QColor::fromRgb(nColor), pal.color(QPalette::Base), pal.color(QPalette::Text));
}

void CSummaryEdit::Recolor()
{
    struct SPiece {
        int nStart;
        int nEnd;
        std::uint32_t nColor;
    };
    // Gathered first: changing a format may merge the pieces being walked.
    std::vector<SPiece> arrPieces;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A fragment without the property reads as 0 and so takes the palette's text colour.
            arrPieces.push_back({fragment.position(), fragment.position() + fragment.length(),
                                 fragment.charFormat().property(kSegmentColor).toUInt()});
        }
    }
    QTextCursor cursor(document());
    for (const SPiece& piece : arrPieces) {
        cursor.setPosition(piece.nStart);
        cursor.setPosition(piece.nEnd, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(SegmentColor(piece.nColor));
        // Merging changes only the foreground, so bold, underline and the stored colour stay as
        // they were.
        cursor.mergeCharFormat(format);
    }
}

void CSummaryEdit::changeEvent(QEvent* pEvent)
{
    QTextEdit::changeEvent(pEvent);
    // The base class handles every change first; only a palette change recolours the text.
    if (pEvent->type() == QEvent::PaletteChange) {
        Recolor();
    }
}

std::unique_ptr<QMenu> CSummaryEdit::MakeContextMenu()
{
    auto pMenu = std::make_unique<QMenu>(this);
    QAction* pCopy = pMenu->addAction(QStringLiteral("C&opy"), this, &QTextEdit::copy);
    pCopy->setData(ID_SUMMARY_COPY);
    pCopy->setEnabled(textCursor().hasSelection());
    pMenu->addAction(QStringLiteral("Select &All"), this, &QTextEdit::selectAll)
        ->setData(ID_SUMMARY_SELECT_ALL);
    return pMenu;
}

void CSummaryEdit::contextMenuEvent(QContextMenuEvent* pEvent)
{
    setFocus(Qt::MouseFocusReason);
    // The menu is a temporary owned by the unique_ptr and is destroyed once exec returns.
    MakeContextMenu()->exec(pEvent->globalPos());
}

} // namespace quillon
