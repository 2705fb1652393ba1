// A shell service for tests: records each call and launches nothing.
#pragma once

#include "ui/kit/ShellService.h"

#include <QStringList>

#include <mutex>

namespace quillon::test {

class CRecordingShell : public IShellService {
public:
    void Open(const QString& strPath) override { Record(QStringLiteral("open:") + strPath); }
    void Explore(const QString& strFolder) override { Record(QStringLiteral("explore:") + strFolder); }
    void OpenUrl(const QString& strUrl) override { Record(QStringLiteral("url:") + strUrl); }

    // One entry per call, in order: "open:<path>", "explore:<folder>" or "url:<url>".
    // Any thread.
    QStringList Calls() const;

private:
    void Record(const QString& strCall);

    mutable std::mutex m_mutex;
    QStringList m_arrCalls;
};

} // namespace quillon::test
