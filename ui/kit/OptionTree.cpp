/*
 * Builds the tree widget from the row list and a description pane stacked vertically. It owns
 * every item in insertion order and forwards geometry queries to the list. Append numbers each
 * item by its position and links it under its parent or at top level; raw pointers in those links
 * never own. The list calls back on a selection change, which fills the pane, and on a commit,
 * which emits itemChanged with the item's number. The pane's height is refitted after each append,
 * resize, font or style change, and it is recoloured after a palette change.
 */
#include "ui/kit/OptionTree.h"

#include "ui/kit/OptionTreeList.h"
#include "ui/kit/Theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <climits>

namespace quillon {

COptionTree::COptionTree(IDialogService& dialogs, QWidget* pParent) : QWidget(pParent)
{
    m_pList = new COptionTreeList(
        m_arrTopItems, dialogs, [this](const COptionItem* pItem) { OnSelectionChanged(pItem); },
        [this](const COptionItem& item) { emit itemChanged(item.GetNumber()); }, this);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    // Stretch 1 gives the list all spare height; the pane's height is fixed.
    pLayout->addWidget(m_pList, 1);
    BuildDescriptionPane();
}

COptionTree::~COptionTree()
{
    // The items go before the child widgets: an editor that loses the focus while it is
    // destroyed must find no item to write to.
    m_pList->DiscardEditor();
}

void COptionTree::BuildDescriptionPane()
{
    auto* pPane = new QFrame(this);
    // Set before ColourDescriptionPane, which writes through this pointer.
    m_pDescriptionPane = pPane;
    pPane->setObjectName(QStringLiteral("descriptionPane"));
    pPane->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // A start value; FitDescriptionPane sets the real height once items and a width exist.
    pPane->setFixedHeight(kDescriptionHeight);
    pPane->setAutoFillBackground(true);
    ColourDescriptionPane();

    m_pDescriptionTitle = new QLabel(pPane);
    m_pDescriptionTitle->setObjectName(QStringLiteral("descriptionTitle"));
    QFont fontBold = m_pDescriptionTitle->font();
    fontBold.setBold(true);
    m_pDescriptionTitle->setFont(fontBold);
    m_pDescriptionText = new QLabel(pPane);
    m_pDescriptionText->setObjectName(QStringLiteral("descriptionText"));
    // Word wrap here matches the Qt::TextWordWrap that FitDescriptionPane measures with.
    m_pDescriptionText->setWordWrap(true);
    m_pDescriptionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* pLayout = new QVBoxLayout(pPane);
    pLayout->setContentsMargins(kDescriptionMargin, kDescriptionMargin, kDescriptionMargin,
                                kDescriptionMargin);
    pLayout->setSpacing(0);
    pLayout->addWidget(m_pDescriptionTitle);
    pLayout->addWidget(m_pDescriptionText, 1);
    // The pane goes below the list, in the layout made by the constructor.
    layout()->addWidget(pPane);
}

void COptionTree::ColourDescriptionPane()
{
    QPalette palette = this->palette();
    // Window fills the pane through autoFillBackground, and WindowText colours both labels.
    palette.setColor(QPalette::Window, ThemeColor(palette));
    palette.setColor(QPalette::WindowText, ThemeTextColor(palette));
    m_pDescriptionPane->setPalette(palette);
}

void COptionTree::FitDescriptionPane()
{
    // Frame and margin on both sides; a frame of 2 and a margin of 4 give 12.
    const int nChrome = 2 * (m_pDescriptionPane->frameWidth() + kDescriptionMargin);
    // At least 1, so a tree narrower than the chrome still gives the measurement a positive width.
    const int nTextWidth = std::max(1, width() - nChrome);
    // Measured as the label lays out its plain text.
    const QFontMetrics fmText(m_pDescriptionText->font());
    const int nFlags = static_cast<int>(m_pDescriptionText->alignment()) | Qt::TextWordWrap;
    int nTextHeight = 0;
    // Every item is measured, not just the selected one, so the pane keeps one height as the
    // selection moves; with no items the text height stays 0.
    for (const std::unique_ptr<COptionItem>& pItem : m_arrItems) {
        const QRect rcText =
            fmText.boundingRect(QRect(0, 0, nTextWidth, INT_MAX), nFlags, pItem->GetDescription());
        nTextHeight = std::max(nTextHeight, rcText.height());
    }
    const int nTitleHeight = QFontMetrics(m_pDescriptionTitle->font()).height();
    // Example: chrome 12, title 16 and text 32 give 60, above the least of 50.
    m_pDescriptionPane->setFixedHeight(std::max(kDescriptionHeight, nChrome + nTitleHeight + nTextHeight));
}

void COptionTree::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    // A new width changes where descriptions wrap.
    FitDescriptionPane();
}

void COptionTree::changeEvent(QEvent* pEvent)
{
    QWidget::changeEvent(pEvent);
    // Font and style changes alter the text metrics or the frame width.
    if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange) {
        FitDescriptionPane();
    } else if (pEvent->type() == QEvent::PaletteChange) {
        ColourDescriptionPane();
    }
}

void COptionTree::OnSelectionChanged(const COptionItem* pItem)
{
    // A null selection empties both labels.
    m_pDescriptionTitle->setText(pItem != nullptr ? pItem->GetLabel() : QString());
    m_pDescriptionText->setText(pItem != nullptr ? pItem->GetDescription() : QString());
}

void COptionTree::Append(std::unique_ptr<COptionItem> pItem, COptionItem* pParent, const QString& strLabel,
                         const QString& strDescription)
{
    // Numbered before it is stored, so the first item is 1 and FindItem finds number n at index n
    // - 1; nothing here removes items, so numbers are never reused.
    pItem->m_nNumber = static_cast<int>(m_arrItems.size()) + 1;
    pItem->m_pParent = pParent;
    pItem->m_strLabel = strLabel;
    pItem->m_strDescription = strDescription;
    (pParent != nullptr ? pParent->m_arrChildren : m_arrTopItems).push_back(pItem.get());
    m_arrItems.push_back(std::move(pItem));
    FitDescriptionPane();
}

COptionItem* COptionTree::FindItem(int nNumber) const
{
    // Zero, negative and too-large numbers give null.
    return nNumber >= 1 && nNumber <= static_cast<int>(m_arrItems.size()) ? m_arrItems[nNumber - 1].get()
                                                                          : nullptr;
}

void COptionTree::Refresh(const COptionItem* pItem)
{
    if (pItem != nullptr) {
        m_pList->RedrawItem(*pItem);
    } else {
        m_pList->Relayout();
    }
}

void COptionTree::ExpandAll()
{
    for (const std::unique_ptr<COptionItem>& pItem : m_arrItems) {
        // Leaves are set collapsed, so only items with children end up expanded.
        pItem->m_bExpanded = pItem->HasChildren();
    }
    m_pList->Relayout();
}

COptionItem* COptionTree::GetSelectedItem() const
{
    return m_pList->GetSelected();
}

QSize COptionTree::sizeHint() const
{
    // Width from the list, which measures labels and values; height from the layout.
    return {m_pList->sizeHint().width(), QWidget::sizeHint().height()};
}

int COptionTree::GetDividerX() const
{
    return m_pList->GetDividerX();
}

QWidget* COptionTree::GetListViewport() const
{
    return m_pList->viewport();
}

QRect COptionTree::GetRowRect(const COptionItem& item) const
{
    return m_pList->RowRect(item);
}

QRect COptionTree::GetLabelRect(const COptionItem& item) const
{
    return m_pList->LabelRect(item);
}

QRect COptionTree::GetValueRect(const COptionItem& item) const
{
    return m_pList->ValueRect(item);
}

QRect COptionTree::GetClearButtonRect(const COptionItem& item) const
{
    return m_pList->ClearRect(item);
}

QWidget* COptionTree::GetActiveEditor() const
{
    return m_pList->GetEditor();
}

} // namespace quillon
