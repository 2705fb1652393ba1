#include "ui/options/RightView.h"

#include "engine/run/OcrLanguages.h"
#include "engine/run/RunRules.h"
#include "ui/kit/NativePath.h"

#include <QVBoxLayout>

#include <span>
#include <string>

namespace quillon {

namespace {

enum class EOptionKind { Category, DropDown, Spinner, Folder, MaskedText, OcrLanguage };

constexpr int kFirstPage = 1;
constexpr int kLastPage = 1000;

const char* const kPageRanges[] = {"All Pages", "Selected Pages"};
const char* const kYesNo[] = {"Yes", "No"};
const char* const kOutputModes[] = {"Text File", "Simple HTML File"};
const char* const kEndOfLines[] = {"DOS(Windows)", "Unix", "Mac"};
const char* const kReportPlaces[] = {"In a Message Box", "In the File List"};
const char* const kTextEncodings[] = {"Latin-1", "UTF-8"};
const char* const kAutomatic[] = {"Automatic"}; // then the numbers of files at once

const char* const kFolderPrompt =
    "Please select a folder to save result files. All the output files will be saved to this folder.";

// One item of the tree; row n of kRows is item n + 1.
struct SItemRow {
    int nParent; // 0: top level
    const char* szLabel;
    const char* szDescription;
    EOptionKind nKind;
    std::span<const char* const> arrChoices = {};
    int ConversionOptions::*pnField = nullptr;
    std::string ConversionOptions::*pstrField = nullptr;
    int nReadOnlyRule = 0;    // read-only while this item's field is nReadOnlyValue
    int nNumberedChoices = 0; // the numbers 1 to this one follow arrChoices
    int nReadOnlyValue = 0;
};

using O = ConversionOptions;
using K = EOptionKind;

const SItemRow kRows[kItemCount] = {
    {0, "Output General Options", "General output options.", K::Category},
    {kItemGeneralOptions, "Page Range", "Output page range.", K::DropDown, kPageRanges, &O::m_nPageRange},
    {kItemPageRange, "Begin Page", "Begin page.", K::Spinner, {}, &O::m_nStartPage, nullptr, kItemPageRange},
    {kItemPageRange, "End Page", "End page.", K::Spinner, {}, &O::m_nEndPage, nullptr, kItemPageRange},
    {kItemGeneralOptions, "Open Results", "Open the result html file or directory when finished converting.",
     K::DropDown, kYesNo, &O::m_nOpenResult},
    {0, "Output Options", "Output options.", K::Category},
    {kItemOutputOptions,
     "Output Directory",
     "Output file directory. Save all the output files to this directory. Null for pdf file directory.",
     K::Folder,
     {},
     nullptr,
     &O::m_strOutputDir},
    {kItemOutputOptions, "Output Mode", "Output mode. Generate text file or simple html file.", K::DropDown,
     kOutputModes, &O::m_nOutputMode},
    {kItemOutputMode, "Html Meta", "When generated a simple HTML file, including this meta information.",
     K::DropDown, kYesNo, &O::m_nHtmlMeta, nullptr, kItemOutputMode},
    {kItemOutputOptions, "Text Layout", "Maintain the original physical layout of the text.", K::DropDown,
     kYesNo, &O::m_nLayout},
    {kItemOutputOptions, "Raw Mode", "Keep strings in content stream order.", K::DropDown, kYesNo,
     &O::m_nRawMode},
    {kItemOutputOptions, "End-of-Line", "Output end-of-line convention.", K::DropDown, kEndOfLines,
     &O::m_nEndOfLine},
    {kItemOutputOptions, "Page Breaks", "Don't insert page breaks (form feed characters) between pages.",
     K::DropDown, kYesNo, &O::m_nPageBreaks},
    {0, "PDF Security Options", "PDF security options.", K::Category},
    {kItemSecurityOptions,
     "Owner Password",
     "PDF file owner password. Blank for null.",
     K::MaskedText,
     {},
     nullptr,
     &O::m_strOwnerPassword},
    {kItemSecurityOptions,
     "User Password",
     "PDF file user password. Blank for null.",
     K::MaskedText,
     {},
     nullptr,
     &O::m_strUserPassword},
    {0, "Batch Options", "Batch options.", K::Category},
    {kItemBatchOptions, "Parallel Conversions",
     "Number of files converted at the same time, each in its own process. Automatic for one per processor.",
     K::DropDown, kAutomatic, &O::m_nParallelConversions, nullptr, 0, kMaxParallelConversions},
    {kItemBatchOptions, "Report Problems",
     "Where a run reports a file it cannot convert: in a message box that waits for the user, or in the "
     "file list's Result column only.",
     K::DropDown, kReportPlaces, &O::m_nReportProblems},
    {kItemBatchOptions, "Skip Up-to-date Files",
     "Files whose output was made from the PDF file as it is now, with the same output options, are not "
     "converted again.",
     K::DropDown, kYesNo, &O::m_nSkipUpToDate},
    {0, "Text Options", "Text options.", K::Category},
    {kItemTextOptions, "Text Encoding",
     "Encoding of the output text. Latin-1 holds Western European characters only; UTF-8 holds every "
     "language.",
     K::DropDown, kTextEncodings, &O::m_nTextEncoding},
    {kItemTextOptions, "Read Scanned Pages",
     "Pages that have no text but a picture, such as scanned pages, are read by OCR.", K::DropDown, kYesNo,
     &O::m_nReadScannedPages},
    {kItemTextOptions,
     "OCR Language",
     "Language of the scanned pages: Tesseract codes, joined by + for several, such as eng+deu.",
     K::OcrLanguage,
     {},
     nullptr,
     &O::m_strOcrLanguage,
     kItemReadScannedPages,
     0,
     1},
};

const SItemRow& RowOf(int nItem)
{
    return kRows[nItem - 1];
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
    for (const SItemRow& row : kRows) {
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
            for (int nNumber = 1; nNumber <= row.nNumberedChoices; ++nNumber) {
                pItem->AddChoice(QString::number(nNumber));
            }
            pItem->SetChoice(m_options.*row.pnField);
            break;
        }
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
            for (const std::string& language : InstalledOcrLanguages()) {
                pItem->AddSuggestion(QString::fromStdString(language));
            }
            pItem->SetText(QString::fromStdString(m_options.*row.pstrField));
            break;
        }
        }
    }
    ApplyReadOnlyRule(kItemPageRange);
    ApplyReadOnlyRule(kItemOutputMode);
    ApplyReadOnlyRule(kItemReadScannedPages);
    m_pTree->ExpandAll();
}

void CRightView::OnOptionItemChanged(int nItem)
{
    if (const COptionItem* pItem = m_pTree->FindItem(nItem); pItem != nullptr) {
        CopyItem(*pItem);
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
    return pPageRange != nullptr && pPageRange->GetChoice() == 0;
}

void CRightView::SetEndPageText(const QString& strText)
{
    if (auto* pEndPage = static_cast<COptionSpinner*>(m_pTree->FindItem(kItemEndPage)); pEndPage != nullptr) {
        pEndPage->SetText(strText);
        m_pTree->Refresh(pEndPage);
    }
}

// The items were built from kRows, so each has the kind its row gives.
void CRightView::CopyItem(const COptionItem& item)
{
    const SItemRow& row = RowOf(item.GetNumber());
    switch (row.nKind) {
    case EOptionKind::Category:
        break;
    case EOptionKind::DropDown:
        m_options.*row.pnField = static_cast<const COptionDropDown&>(item).GetChoice();
        break;
    case EOptionKind::Spinner:
        m_options.*row.pnField = static_cast<const COptionSpinner&>(item).GetSpinNumber();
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
            m_pTree->FindItem(nItem)->SetReadOnly(m_options.*RowOf(nRuleItem).pnField ==
                                                  RowOf(nItem).nReadOnlyValue);
        }
    }
}

} // namespace quillon
