// A dialog service for tests: returns the answers a test set and counts the requests.
#pragma once

#include "ui/kit/DialogService.h"

namespace quillon::test {

class CRecordingDialogs : public IDialogService {
public:
    std::optional<QStringList> GetOpenPdfFiles(QWidget*) override
    {
        ++m_nOpenFileRequests;
        return m_arrOpenFiles;
    }

    std::optional<QString> SelectImportFolder(QWidget*) override
    {
        ++m_nFolderRequests;
        return m_strFolder;
    }

    std::optional<QString> ChooseFolder(QWidget*, const QString& strCurrent,
                                        const QString& strPrompt) override
    {
        ++m_nBrowseRequests;
        m_strBrowseStart = strCurrent;
        m_strBrowsePrompt = strPrompt;
        return m_strBrowsedFolder;
    }

    std::optional<QString> GetSaveReportFile(QWidget*) override
    {
        ++m_nSaveReportRequests;
        return m_strReportFile;
    }

    std::optional<QStringList> m_arrOpenFiles; // none: the user cancels
    std::optional<QString> m_strFolder;        // none: the user cancels
    std::optional<QString> m_strBrowsedFolder; // none: the user cancels
    std::optional<QString> m_strReportFile;    // none: the user cancels
    int m_nOpenFileRequests = 0;
    int m_nFolderRequests = 0;
    int m_nBrowseRequests = 0;
    int m_nSaveReportRequests = 0;
    QString m_strBrowseStart;  // the folder the last browse opened on
    QString m_strBrowsePrompt; // and its prompt
};

} // namespace quillon::test
