#include "ui/support/RecordingMessageBox.h"

namespace quillon::test {

void CRecordingMessageBox::SetYesNoAnswer(EMessageAnswer answer)
{
    std::lock_guard lock(m_mutex);
    m_yesNoAnswer = answer;
}

EMessageAnswer CRecordingMessageBox::Show(const QString& strText, EMessageButtons buttons, EMessageIcon icon)
{
    std::lock_guard lock(m_mutex);
    m_arrMessages.push_back({strText, buttons, icon});
    return buttons == EMessageButtons::Ok ? EMessageAnswer::Ok : m_yesNoAnswer;
}

std::vector<SRecordedMessage> CRecordingMessageBox::Messages() const
{
    std::lock_guard lock(m_mutex);
    return m_arrMessages;
}

} // namespace quillon::test
