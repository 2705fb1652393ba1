// Message boxes shown as modal QMessageBox windows titled "Quillon".
#pragma once

#include "ui/kit/BlockingCall.h"
#include "ui/kit/MessageBoxService.h"

#include <QPointer>
#include <QWidget>

namespace quillon {

class CQtMessageBox : public IMessageBoxService {
public:
    // Made on the GUI thread. pParent (may be null) becomes the parent of every box, which is
    // centred over it; it is read on the GUI thread only and may be destroyed before this object.
    explicit CQtMessageBox(QWidget* pParent = nullptr);

    // The parent of the boxes from now on; GUI thread only.
    void SetParent(QWidget* pParent) { m_pParent = pParent; }

private:
    // Any thread. On the GUI thread the box runs in a local event loop; from another
    // thread the box is shown on the GUI thread and the caller blocks until it is
    // answered. A QApplication must exist and its GUI thread must process events.
    EMessageAnswer ShowBox(const QString& strText, const QString& strInformative, EMessageButtons buttons,
                           EMessageIcon icon) override;
    EMessageAnswer ShowOnGuiThread(const QString& strText, const QString& strInformative,
                                   EMessageButtons buttons, EMessageIcon icon);

    QPointer<QWidget> m_pParent;
    CBlockingCall m_guiCall;
};

} // namespace quillon
