// The program's modal message boxes, behind an interface so tests can record them.
#pragma once

#include <QString>

namespace quillon {

enum class EMessageButtons {
    Ok,    // one OK button
    YesNo, // Yes and No buttons
};

enum class EMessageIcon {
    None,
    Information,
    Warning,
    Question,
    Error,
};

enum class EMessageAnswer {
    Ok,
    Yes,
    No,
};

class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;

    // Shows a modal message with the text, the buttons and the icon and returns the
    // user's answer: Ok for an OK box, Yes or No for a Yes/No box (closing it is No).
    // A non-empty strInformative stands under the text, as the box's informative text.
    // May be called from any thread; the caller waits for the answer.
    EMessageAnswer Show(const QString& strText, EMessageButtons buttons, EMessageIcon icon,
                        const QString& strInformative = QString())
    {
        return ShowBox(strText, strInformative, buttons, icon);
    }

private:
    virtual EMessageAnswer ShowBox(const QString& strText, const QString& strInformative,
                                   EMessageButtons buttons, EMessageIcon icon) = 0;
};

} // namespace quillon
