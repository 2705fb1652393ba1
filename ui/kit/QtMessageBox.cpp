#include "ui/kit/QtMessageBox.h"

#include "generated/Version.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QThread>

#include <algorithm>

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

// Qt wraps a box's text at about this width, and breaks a word longer than the box anywhere.
constexpr int kQtWrapWidth = 500;

const QChar kBreakHere(0x200B); // zero-width space: a place to break a line, unseen

int LongestLineWidth(const QString& strText, const QFontMetrics& fm)
{
    int nWidth = 0;
    for (const QString& strLine : strText.split(u'\n')) {
        nWidth = std::max(nWidth, fm.size(Qt::TextSingleLine, strLine).width());
    }
    return nWidth;
}

// Lines wider than Qt's wrapping width may break after each '/', and so never inside a name.
QString BreakableAtSlashes(const QString& strText, const QFontMetrics& fm)
{
    QStringList arrLines = strText.split(u'\n');
    for (QString& strLine : arrLines) {
        if (fm.size(Qt::TextSingleLine, strLine).width() > kQtWrapWidth) {
            strLine.replace(u'/', QString(u'/') + kBreakHere);
        }
    }
    return arrLines.join(u'\n');
}

// A box as wide as its longest line, up to the screen's available width.
class CWideMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* pEvent) override
    {
        const bool bDone = QMessageBox::event(pEvent);
        // Qt sizes the box again on both, capping its width near kQtWrapWidth.
        if (pEvent->type() == QEvent::Show || pEvent->type() == QEvent::LayoutRequest) {
            Widen();
        }
        return bDone;
    }

private:
    void Widen()
    {
        auto* pText = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (pText == nullptr || screen() == nullptr) {
            return;
        }
        // Measured once, at Qt's own first size: the icon, the margins and the spacing.
        if (m_nBesideText < 0) {
            m_nBesideText = width() - pText->contentsRect().width();
        }
        const QFontMetrics fm = pText->fontMetrics();
        const int nTextWidth =
            std::max(LongestLineWidth(text(), fm), LongestLineWidth(informativeText(), fm));
        const int nFrame = frameGeometry().width() - width();
        const int nWidth =
            std::min(m_nBesideText + nTextWidth, screen()->availableGeometry().width() - nFrame);
        if (nWidth <= width()) {
            return;
        }
        pText->setWordWrap(true);
        setFixedSize(nWidth,
                     layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(nWidth) : height());
        // Placed as Qt places a dialog: over its parent, or in the screen's middle, and on the screen.
        adjustPosition(parentWidget());
    }

    int m_nBesideText = -1;
};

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
    CWideMessageBox box(ToQtIcon(icon), QString::fromLatin1(kProductName), QString(),
                        bYesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, m_pParent.data());
    const QFontMetrics fm(box.font());
    box.setText(BreakableAtSlashes(strText, fm));
    box.setInformativeText(BreakableAtSlashes(strInformative, fm));
    // As on Windows, Enter takes the first button; Escape on Yes/No answers No.
    box.setDefaultButton(bYesNo ? QMessageBox::Yes : QMessageBox::Ok);
    box.setEscapeButton(bYesNo ? QMessageBox::No : QMessageBox::Ok);
    return ToAnswer(buttons, box.exec());
}

} // namespace quillon
