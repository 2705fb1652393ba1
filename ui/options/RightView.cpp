/*
 * Builds the options tree from the row table kOptionItemRows and keeps the ConversionOptions
 * record in step with it. Each row names its kind, parent, labels and a pointer to the int or
 * string member it edits. BuildTree seeds every item from its field, then sets read-only states
 * once all items exist. A reported edit copies that one item back through its row, updates the
 * states that depend on it, and repaints. RowOf and CopyItem rely on item number n being row n-1
 * of the table.
 */
#include "ui/options/RightView.h"

#include "engine/run/OcrLanguages.h"
#include "ui/kit/NativePath.h"

#include <QVBoxLayout>

#include <string>

namespace quillon {

namespace {

// The Spinner rows (the page numbers) accept values from 1 to 1000.
constexpr int kFirstPage = 1;
constexpr int kLastPage = 1000;

const char* const kFolderPrompt =
    "Please select a folder to save result files. All the output files will be saved to this folder.";

// Item numbers start at 1, so item 1 reads kOptionItemRows[0] and item n reads row n-1.
const SOptionItemRow& RowOf(int nItem)
{
    return kOptionItemRows[nItem - 1];
}

} // namespace

CRightView::CRightView(ConversionOptions& options, IDialogService& dialogs, QWidget* pParent)
    : QWidget(pParent), m_options(options)
{
    m_pTree = new COptionTree(dialogs, this);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pTree);
    BuildTree();
    connect(m_pTree, &COptionTree::itemChanged, this, &CRightView::OnOptionItemChanged);
}

void CRightView::BuildTree()
{
    // Rows are taken in table order, and a row's parent is looked up by its number before the
    // row's own item is inserted.
    for (const SOptionItemRow& row : kOptionItemRows) {
        COptionItem* pParent = m_pTree->FindItem(row.nParent);
        const QString strLabel = QString::fromLatin1(row.szLabel);
        const QString strDescription = QString::fromLatin1(row.szDescription);
        switch (row.nKind) {
        case EOptionKind::Category:
            m_pTree->InsertItem<COptionCategory>(pParent, strLabel, strDescription);
            break;
        case EOptionKind::DropDown: {
            auto* pItem = m_pTree->InsertItem<COptionDropDown>(pParent, strLabel, strDescription);
            for (const char* szChoice : row.arrChoices) {
                pItem->AddChoice(QString::fromLatin1(szChoice));
            }
            // The int field is the index of the chosen entry in the row's choices.
            pItem->SetChoice(m_options.*row.pnField);
            break;
        }
        case EOptionKind::SpinBox:
            // The spin box runs from 0 to the row's nHighest, and its lowest value is shown as the
            // row's szLowestText.
            m_pTree
                ->InsertItem<COptionSpinBox>(pParent, strLabel, strDescription, 0, row.nHighest,
                                             QString::fromLatin1(row.szLowestText))
                ->SetValue(m_options.*row.pnField);
            break;
        case EOptionKind::Spinner:
            m_pTree->InsertItem<COptionSpinner>(pParent, strLabel, strDescription, kFirstPage, kLastPage)
                ->SetText(QString::number(m_options.*row.pnField));
            break;
        case EOptionKind::Folder:
            m_pTree
                ->InsertItem<COptionFolder>(pParent, strLabel, strDescription,
                                            QString::fromLatin1(kFolderPrompt))
                ->SetFolder(FromNativePath(m_options.*row.pstrField));
            break;
        case EOptionKind::MaskedText:
            m_pTree->InsertItem<COptionMaskedText>(pParent, strLabel, strDescription)
                ->SetText(QString::fromStdString(m_options.*row.pstrField));
            break;
        case EOptionKind::OcrLanguage: {
            auto* pItem = m_pTree->InsertItem<COptionSuggestedText>(pParent, strLabel, strDescription);
            // Suggestions come from the OCR languages installed now; the stored text is shown even
            // if it is not among them.
            for (const std::string& language : InstalledOcrLanguages()) {
                pItem->AddSuggestion(QString::fromStdString(language));
            }
            pItem->SetText(QString::fromStdString(m_options.*row.pstrField));
            break;
        }
        }
    }
    // The rules run only after the whole tree exists, because ApplyReadOnlyRule uses the dependent
    // items without checking for null.
    ApplyReadOnlyRule(kItemPageRange);
    ApplyReadOnlyRule(kItemOutputMode);
    ApplyReadOnlyRule(kItemReadScannedPages);
    m_pTree->ExpandAll();
}

void CRightView::OnOptionItemChanged(int nItem)
{
    if (const COptionItem* pItem = m_pTree->FindItem(nItem); pItem != nullptr) {
        // The record must take the edit before the rule runs, since ApplyReadOnlyRule reads the
        // field, not the tree.
        CopyItem(*pItem);
        // Only items whose row names nItem as their rule are touched; an edit to any other item
        // leaves every read-only state as it is.
        ApplyReadOnlyRule(nItem);
        m_pTree->Refresh();
    }
}

void CRightView::ReadOptionsFromTree()
{
    for (int nItem = 1; nItem <= kItemCount; ++nItem) {
        const COptionItem* pItem = m_pTree->FindItem(nItem);
        if (pItem == nullptr) {
            return;
        }
        CopyItem(*pItem);
    }
}

bool CRightView::IsAllPagesChosen() const
{
    const auto* pPageRange = static_cast<const COptionDropDown*>(m_pTree->FindItem(kItemPageRange));
    // Choice 0 of Page Range is "All Pages". A missing item counts as not chosen.
    return pPageRange != nullptr && pPageRange->GetChoice() == 0;
}

void CRightView::SetEndPageText(const QString& strText)
{
    if (auto* pEndPage = static_cast<COptionSpinner*>(m_pTree->FindItem(kItemEndPage)); pEndPage != nullptr) {
        pEndPage->SetText(strText);
        // Only the End Page item is repainted, not the whole tree.
        m_pTree->Refresh(pEndPage);
    }
}

// The items were built from kOptionItemRows, so each has the kind its row gives.
void CRightView::CopyItem(const COptionItem& item)
{
    const SOptionItemRow& row = RowOf(item.GetNumber());
    switch (row.nKind) {
    case EOptionKind::Category:
        break;
    case EOptionKind::DropDown:
        m_options.*row.pnField = static_cast<const COptionDropDown&>(item).GetChoice();
        break;
    case EOptionKind::Spinner:
        m_options.*row.pnField = static_cast<const COptionSpinner&>(item).GetSpinNumber();
        break;
    case EOptionKind::SpinBox:
        m_options.*row.pnField = static_cast<const COptionSpinBox&>(item).GetValue();
        break;
    case EOptionKind::Folder:
        m_options.*row.pstrField = ToNativePath(static_cast<const COptionFolder&>(item).GetFolder());
        break;
    case EOptionKind::MaskedText:
        m_options.*row.pstrField = static_cast<const COptionMaskedText&>(item).GetText().toStdString();
        break;
    case EOptionKind::OcrLanguage:
        m_options.*row.pstrField =
            static_cast<const COptionSuggestedText&>(item).GetText().trimmed().toStdString();
        break;
    }
}

void CRightView::ApplyReadOnlyRule(int nRuleItem)
{
    for (int nItem = 1; nItem <= kItemCount; ++nItem) {
        if (RowOf(nItem).nReadOnlyRule == nRuleItem) {
            // Example: a row with nReadOnlyRule kItemPageRange and nReadOnlyValue 0 makes its item
            // read-only exactly while the Page Range field holds 0, and editable for any other
            // value.
            m_pTree->FindItem(nItem)->SetReadOnly(m_options.*RowOf(nRuleItem).pnField ==
                                                  RowOf(nItem).nReadOnlyValue);
        }
    }
}

} // namespace quillon
