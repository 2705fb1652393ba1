/*
 * Keeps the recording shell's shared state: each call appends its label under the mutex and
 * returns the success flag in force at that moment.
 */
#include "ui/support/RecordingShell.h"

namespace quillon::test {

QStringList CRecordingShell::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_arrCalls;
}

void CRecordingShell::SetSucceeds(bool bSucceeds)
{
    std::lock_guard lock(m_mutex);
    m_bSucceeds = bSucceeds;
}

bool CRecordingShell::Record(const QString& strCall)
{
    std::lock_guard lock(m_mutex);
    m_arrCalls.append(strCall);
    return m_bSucceeds;
}

} // namespace quillon::test
