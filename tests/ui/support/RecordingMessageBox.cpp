/*
 * Records each message box under a mutex so tests can read them from any thread. An Ok box answers
 * Ok; other button sets give the answer set with SetYesNoAnswer.
 */
#include "ui/support/RecordingMessageBox.h"

namespace quillon::test {

void CRecordingMessageBox::SetYesNoAnswer(EMessageAnswer answer)
{
    std::lock_guard lock(m_mutex);
    m_yesNoAnswer = answer;
}

EMessageAnswer CRecordingMessageBox::ShowBox(const QString& strText, const QString& strInformative,
                                             EMessageButtons buttons, EMessageIcon icon)
{
    std::lock_guard lock(m_mutex);
    m_arrMessages.push_back({strText, buttons, icon, strInformative});
    return buttons == EMessageButtons::Ok ? EMessageAnswer::Ok : m_yesNoAnswer;
}

std::vector<SRecordedMessage> CRecordingMessageBox::Messages() const
{
    std::lock_guard lock(m_mutex);
    return m_arrMessages;
}

} // namespace quillon::test
