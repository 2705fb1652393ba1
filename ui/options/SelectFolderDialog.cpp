#include "ui/options/SelectFolderDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace quillon {

FolderMessageFn FolderMessagesThrough(IMessageBoxService& messages)
{
    return [&messages](const QString& strText, EFolderBox nBox) {
        switch (nBox) {
        case EFolderBox::Question:
            return messages.Show(strText, EMessageButtons::YesNo, EMessageIcon::Question) ==
                   EMessageAnswer::Yes;
        case EFolderBox::Error:
            messages.Show(strText, EMessageButtons::Ok, EMessageIcon::Error);
            break;
        case EFolderBox::Plain:
            messages.Show(strText, EMessageButtons::Ok, EMessageIcon::None);
            break;
        }
        return false;
    };
}

CSelectFolderDialog::CSelectFolderDialog(bool bShowFileTypes, const QString& strInitialFolder,
                                         const QString& strFilter, QWidget* pParent)
    : QFileDialog(pParent), m_strTitle(QStringLiteral("Please Select a Folder"))
{
    // Qt's own dialog, because a native one can neither take the box nor the checks.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowTitle(m_strTitle);
    setLabelText(QFileDialog::Accept, QStringLiteral("&Select"));
    setLabelText(QFileDialog::FileType, QStringLiteral("Please Select the File Type:"));
    SetUpFilter(bShowFileTypes, strFilter);
    if (!strInitialFolder.isEmpty()) {
        setDirectory(strInitialFolder);
    }
    SetUpFolderEdit(strInitialFolder);
    KeepSelectEnabled();
    m_fnMessage = FolderMessagesThrough(m_ownMessages);
    connect(this, &QFileDialog::directoryEntered, this, &CSelectFolderDialog::OnFolderChange);
}

void CSelectFolderDialog::SetMessageFn(FolderMessageFn fnMessage)
{
    m_fnMessage = std::move(fnMessage);
}

void CSelectFolderDialog::SetPrompt(const QString& strPrompt)
{
    auto* pPrompt = new QLabel(strPrompt, this);
    pPrompt->setObjectName(QStringLiteral("promptLabel"));
    pPrompt->setWordWrap(true);
    // Qt's dialog is laid out on a grid; a new last row spans it.
    if (auto* pGrid = qobject_cast<QGridLayout*>(layout()); pGrid != nullptr) {
        pGrid->addWidget(pPrompt, pGrid->rowCount(), 0, 1, pGrid->columnCount());
    }
}

void CSelectFolderDialog::SetUpFilter(bool bShowFileTypes, const QString& strFilter)
{
    if (!bShowFileTypes) {
        setOption(QFileDialog::ShowDirsOnly, true);
        return;
    }
    setNameFilter(strFilter.isEmpty() ? QStringLiteral("*") : strFilter);
}

void CSelectFolderDialog::SetUpFolderEdit(const QString& strInitialFolder)
{
    // The file name box follows the selection in the list; the folder box follows the folder shown.
    auto* pNameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    m_pFolderEdit = new QLineEdit(strInitialFolder, this);
    m_pFolderEdit->setObjectName(QStringLiteral("currentFolderEdit"));
    if (pNameEdit != nullptr) {
        delete layout()->replaceWidget(pNameEdit, m_pFolderEdit);
        pNameEdit->hide();
    }
    setLabelText(QFileDialog::FileName, QStringLiteral("Current Folder:"));
    if (auto* pLabel = findChild<QLabel*>(QStringLiteral("fileNameLabel")); pLabel != nullptr) {
        pLabel->setBuddy(m_pFolderEdit);
    }
    if (auto* pList = findChild<QWidget*>(QStringLiteral("listView")); pList != nullptr) {
        setTabOrder(pList, m_pFolderEdit);
    }
}

void CSelectFolderDialog::KeepSelectEnabled()
{
    // Qt disables its accept button while a file is selected in the list, but Select works on the
    // folder box, which a selection never changes.
    if (auto* pBox = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")); pBox != nullptr) {
        m_pBtnSelect = pBox->button(QDialogButtonBox::Open);
    }
    if (m_pBtnSelect != nullptr) {
        m_pBtnSelect->setEnabled(true);
        m_pBtnSelect->installEventFilter(this);
    }
}

bool CSelectFolderDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pBtnSelect && pEvent->type() == QEvent::EnabledChange && !m_pBtnSelect->isEnabled()) {
        m_pBtnSelect->setEnabled(true);
    }
    return QFileDialog::eventFilter(pWatched, pEvent);
}

void CSelectFolderDialog::OnFolderChange(const QString& strFolder)
{
    m_pFolderEdit->setText(strFolder);
}

void CSelectFolderDialog::accept()
{
    // A place without a file-system path gives an empty shown folder, as the checks expect.
    const CFolderRequest request{m_pFolderEdit->text(), directoryUrl().toLocalFile(), QDir::homePath()};
    const std::optional<QString> optFolder = m_check.Resolve(request, m_fnMessage);
    if (!optFolder) {
        return;
    }
    m_strSelectedFolder = *optFolder;
    QDialog::accept(); // not QFileDialog::accept, whose own checks must not run
}

} // namespace quillon
