// The program's dialogs on the desktop: Qt's file dialog and the folder dialog.
#pragma once

#include "ui/kit/DialogService.h"
#include "ui/kit/MessageBoxService.h"

namespace quillon {

class CPanelDialogs : public IDialogService {
public:
    // The folder dialog's messages go through messages.
    explicit CPanelDialogs(IMessageBoxService& messages) : m_messages(messages) {}

    std::optional<QStringList> GetOpenPdfFiles(QWidget* pParent) override;
    std::optional<QString> SelectImportFolder(QWidget* pParent) override;
    std::optional<QString> ChooseFolder(QWidget* pParent, const QString& strCurrent,
                                        const QString& strPrompt) override;
    std::optional<QString> GetSaveReportFile(QWidget* pParent) override;

private:
    IMessageBoxService& m_messages;
};

} // namespace quillon
