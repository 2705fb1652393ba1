#include "ui/support/RecordingShell.h"

namespace quillon::test {

QStringList CRecordingShell::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_arrCalls;
}

void CRecordingShell::Record(const QString& strCall)
{
    std::lock_guard lock(m_mutex);
    m_arrCalls.append(strCall);
}

} // namespace quillon::test
