// The file and folder dialogs the program asks the user through, behind an interface so
// tests can answer them without showing a window.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace quillon {

class IDialogService {
public:
    virtual ~IDialogService() = default;

    // Open File: several PDF files at once; none when the user cancels. Full paths, in the
    // dialog's order. GUI thread.
    virtual std::optional<QStringList> GetOpenPdfFiles(QWidget* pParent) = 0;

    // Import Directory: a folder, ending in '/'; none when the user cancels. GUI thread.
    virtual std::optional<QString> SelectImportFolder(QWidget* pParent) = 0;

    // A folder for an option: the browser lists folders only, opens on strCurrent and shows
    // strPrompt. The folder ends in '/'; none when the user cancels. GUI thread.
    virtual std::optional<QString> ChooseFolder(QWidget* pParent, const QString& strCurrent,
                                                const QString& strPrompt) = 0;

    // Save Run Report: the file to write; none when the user cancels. GUI thread.
    virtual std::optional<QString> GetSaveReportFile(QWidget* pParent) = 0;
};

} // namespace quillon
