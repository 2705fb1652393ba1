// CSelectFolderDialog: a modal folder chooser built on Qt's own (non-native) file dialog. The user
// browses or types a folder into the "Current Folder:" box and chooses "&Select"; the path is then
// checked by CFolderPathCheck, created with all missing parents when the user agrees, and kept with
// one trailing '/'. GUI thread only.
#pragma once

#include "ui/kit/QtMessageBox.h"
#include "ui/options/FolderPathCheck.h"

#include <QFileDialog>

class QLineEdit;
class QPushButton;

namespace quillon {

// The folder dialog's messages shown by the program's message-box service.
FolderMessageFn FolderMessagesThrough(IMessageBoxService& messages);

class CSelectFolderDialog : public QFileDialog {
    Q_OBJECT

public:
    // bShowFileTypes: list files too (those matching strFilter, or all files when it is empty)
    // and keep the file-type list in view; false lists folders only. strInitialFolder, when not
    // empty, is the folder shown first and the first text of the box. strFilter is in Qt's form,
    // e.g. "PDF Files (*.pdf)". Without SetMessageFn, messages go to boxes of its own.
    explicit CSelectFolderDialog(bool bShowFileTypes, const QString& strInitialFolder = {},
                                 const QString& strFilter = {}, QWidget* pParent = nullptr);

    // The chosen folder ending in '/'; empty until Select has succeeded.
    const QString& GetSelectedFolder() const { return m_strSelectedFolder; }

    // Replaces the way messages and the Yes/No question are shown (the program's service, a test
    // recorder).
    void SetMessageFn(FolderMessageFn fnMessage);

    // Shows what the folder is for in a line below the folder box. Call once.
    void SetPrompt(const QString& strPrompt);

    // The "Current Folder:" box.
    QLineEdit* FolderEdit() const { return m_pFolderEdit; }

    // Select (button or Enter): checks the box's path, or the shown folder when the box is empty;
    // ends the dialog with Accepted only when the path passed.
    void accept() override;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void SetUpFilter(bool bShowFileTypes, const QString& strFilter);
    void SetUpFolderEdit(const QString& strInitialFolder);
    void KeepSelectEnabled();
    void OnFolderChange(const QString& strFolder);

    QString m_strSelectedFolder;
    QString m_strTitle;
    QLineEdit* m_pFolderEdit = nullptr; // owned by the dialog through Qt's parent
    QPushButton* m_pBtnSelect = nullptr;
    FolderMessageFn m_fnMessage;
    CFolderPathCheck m_check;
    CQtMessageBox m_ownMessages{this};
};

} // namespace quillon
