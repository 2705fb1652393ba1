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

    std::optional<QStringList> m_arrOpenFiles; // none: the user cancels
    std::optional<QString> m_strFolder;        // none: the user cancels
    int m_nOpenFileRequests = 0;
    int m_nFolderRequests = 0;
};

} // namespace quillon::test
