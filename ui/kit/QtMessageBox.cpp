#include "ui/kit/QtMessageBox.h"

#include "generated/Version.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace quillon {
namespace {

QMessageBox::Icon ToQtIcon(EMessageIcon icon)
{
    switch (icon) {
    case EMessageIcon::Information:
        return QMessageBox::Information;
    case EMessageIcon::Warning:
        return QMessageBox::Warning;
    case EMessageIcon::Question:
        return QMessageBox::Question;
    case EMessageIcon::Error:
        return QMessageBox::Critical;
    case EMessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

EMessageAnswer ToAnswer(EMessageButtons buttons, int nResult)
{
    if (buttons == EMessageButtons::Ok) {
        return EMessageAnswer::Ok;
    }
    return nResult == QMessageBox::Yes ? EMessageAnswer::Yes : EMessageAnswer::No;
}

} // namespace

CQtMessageBox::CQtMessageBox(QWidget* pParent) : m_pParent(pParent) {}

EMessageAnswer CQtMessageBox::ShowBox(const QString& strText, const QString& strInformative,
                                      EMessageButtons buttons, EMessageIcon icon)
{
    if (QThread::currentThread() == m_guiCall.thread()) {
        return ShowOnGuiThread(strText, strInformative, buttons, icon);
    }
    EMessageAnswer answer = EMessageAnswer::No;
    m_guiCall.Run([&] { answer = ShowOnGuiThread(strText, strInformative, buttons, icon); });
    return answer;
}

EMessageAnswer CQtMessageBox::ShowOnGuiThread(const QString& strText, const QString& strInformative,
                                              EMessageButtons buttons, EMessageIcon icon)
{
    const bool bYesNo = buttons == EMessageButtons::YesNo;
    QMessageBox box(ToQtIcon(icon), QString::fromLatin1(kProductName), strText,
                    bYesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, m_pParent.data());
    box.setInformativeText(strInformative);
    // As on Windows, Enter takes the first button; Escape on Yes/No answers No.
    box.setDefaultButton(bYesNo ? QMessageBox::Yes : QMessageBox::Ok);
    box.setEscapeButton(bYesNo ? QMessageBox::No : QMessageBox::Ok);
    return ToAnswer(buttons, box.exec());
}

} // namespace quillon
