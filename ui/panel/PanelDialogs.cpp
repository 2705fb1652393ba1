/*
 * Serves the panel's dialog requests with modal dialogs: Qt's file dialog opens PDF files and
 * saves a run report, and the folder dialog picks the import folder and other folders. Each method
 * returns std::nullopt when the dialog is not accepted, so a caller can tell a cancel from a
 * choice.
 */
#include "ui/panel/PanelDialogs.h"

#include "ui/options/SelectFolderDialog.h"

#include <QFileDialog>

namespace quillon {

namespace {

const QString kPdfFilter = QStringLiteral("PDF Files (*.pdf)");

// Taller than usual by this many lines of its font, the extra height going to the list of files.
constexpr int kExtraListLines = 8;

} // namespace

std::optional<QStringList> CPanelDialogs::GetOpenPdfFiles(QWidget* pParent)
{
    QFileDialog dlg(pParent, QStringLiteral("Open"), QString(), kPdfFilter);
    dlg.setFileMode(QFileDialog::ExistingFiles);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // A link to a file is added as the link, not as what it points to.
    dlg.setOption(QFileDialog::DontResolveSymlinks, true);
    // Keeps the hinted width and adds kExtraListLines lines of the dialog's font to the hinted
    // height; at a line spacing of 16 pixels, that is 128 pixels more.
    dlg.resize(dlg.sizeHint().width(),
               dlg.sizeHint().height() + dlg.fontMetrics().lineSpacing() * kExtraListLines);
    if (dlg.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dlg.selectedFiles();
}

std::optional<QString> CPanelDialogs::SelectImportFolder(QWidget* pParent)
{
    // Unlike ChooseFolder, this passes true and the PDF filter, starts from no folder and sets no
    // prompt.
    CSelectFolderDialog dlg(true, QString(), kPdfFilter, pParent);
    dlg.SetMessageFn(FolderMessagesThrough(m_messages));
    if (dlg.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dlg.GetSelectedFolder();
}

std::optional<QString> CPanelDialogs::ChooseFolder(QWidget* pParent, const QString& strCurrent,
                                                   const QString& strPrompt)
{
    CSelectFolderDialog dlg(false, strCurrent, QString(), pParent);
    dlg.SetPrompt(strPrompt);
    dlg.SetMessageFn(FolderMessagesThrough(m_messages));
    if (dlg.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dlg.GetSelectedFolder();
}

std::optional<QString> CPanelDialogs::GetSaveReportFile(QWidget* pParent)
{
    QFileDialog dlg(pParent, QStringLiteral("Save Run Report"), QString(),
                    QStringLiteral("JSON Lines Files (*.jsonl);;All Files (*)"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("jsonl"));
    // An accepted dialog with no selected file counts as a cancel, so constFirst below never reads
    // an empty list.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dlg.selectedFiles().constFirst();
}

} // namespace quillon
