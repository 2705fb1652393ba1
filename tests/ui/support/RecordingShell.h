// A shell service for tests: records each call and launches nothing.
#pragma once

#include "ui/kit/ShellService.h"

#include <QStringList>

#include <mutex>

namespace quillon::test {

class CRecordingShell : public IShellService {
public:
    bool Open(const QString& strPath) override { return Record(QStringLiteral("open:") + strPath); }
    bool ShowFolder(const QString& strFolder) override
    {
        return Record(QStringLiteral("explore:") + strFolder);
    }
    bool OpenUrl(const QString& strUrl) override { return Record(QStringLiteral("url:") + strUrl); }

    // One entry per call, in order: "open:<path>", "explore:<folder>" or "url:<url>".
    // Any thread.
    QStringList Calls() const;

    // What every call reports from now on, as a desktop that can or cannot open it
    // (true until set). Any thread.
    void SetSucceeds(bool bSucceeds);

private:
    bool Record(const QString& strCall);

    mutable std::mutex m_mutex;
    QStringList m_arrCalls;
    bool m_bSucceeds = true;
};

} // namespace quillon::test
