// A message-box service for tests: records each box and answers without showing one.
#pragma once

#include "ui/kit/MessageBoxService.h"

#include <mutex>
#include <vector>

namespace quillon::test {

struct SRecordedMessage {
    QString strText;
    EMessageButtons buttons;
    EMessageIcon icon;
    QString strInformative = {};

    bool operator==(const SRecordedMessage&) const = default;
};

class CRecordingMessageBox : public IMessageBoxService {
public:
    // The answer every Yes/No box gets from now on (Yes until set). An OK box always
    // answers Ok, the only answer it can give. Any thread.
    void SetYesNoAnswer(EMessageAnswer answer);

    // Every call so far, in order. Any thread.
    std::vector<SRecordedMessage> Messages() const;

private:
    // Records the call and returns the chosen answer at once. Any thread.
    EMessageAnswer ShowBox(const QString& strText, const QString& strInformative, EMessageButtons buttons,
                           EMessageIcon icon) override;

    mutable std::mutex m_mutex;
    std::vector<SRecordedMessage> m_arrMessages;
    EMessageAnswer m_yesNoAnswer = EMessageAnswer::Yes;
};

} // namespace quillon::test
