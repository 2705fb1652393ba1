#include "ui/shell/TipOfDayDialog.h"

#include "res/resource.h"
#include "ui/kit/DialogUnits.h"
#include "ui/shell/ShellPictures.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace quillon {

namespace {

const QString kNoTipsFile = QStringLiteral("Tips file does not exist in the prescribed directory");
const QString kTroubleReading = QStringLiteral("Trouble reading the tips file");
const QString kDidYouKnow = QStringLiteral("Did you know...");

// Positions in dialog units.
const QSize kDialogSize(231, 164);
const QRect kFrame(12, 11, 207, 123);
const QRect kPicture(20, 17, 190, 111);

} // namespace

CTipOfDayDialog::CTipOfDayDialog(const std::string& strAppDir, const std::string& strIniPath,
                                 IMessageBoxService& messages, QWidget* pParent)
    : QDialog(pParent),
      m_tips(strAppDir, strIniPath,
             [&messages] { messages.Show(kTroubleReading, EMessageButtons::Ok, EMessageIcon::Warning); }),
      m_pixLightBulb(LoadPicture(IDB_LIGHT_BULB))
{
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setFixedSize(MapRect(QRect(QPoint(), kDialogSize)).size());

    m_pTip = new QLabel(this);
    m_pTip->setObjectName(QStringLiteral("tip"));
    m_pTip->setTextFormat(Qt::PlainText);
    m_pTip->setWordWrap(true);
    m_pTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Black on white whatever the desktop's colours, as the picture area around it.
    QPalette pal = m_pTip->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    m_pTip->setPalette(pal);
    m_pTip->setAutoFillBackground(true);
    Place(m_pTip, QRect(28, 63, 177, 60));

    m_pShowAtStartup = new QCheckBox(QStringLiteral("&Show Tips on StartUp"), this);
    m_pShowAtStartup->setChecked(m_tips.ShowAtStartup());
    Place(m_pShowAtStartup, QRect(13, 146, 85, 10));

    auto* pNextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    pNextTip->setEnabled(m_tips.IsOpen());
    Place(pNextTip, QRect(109, 143, 50, 14));
    connect(pNextTip, &QPushButton::clicked, this, &CTipOfDayDialog::OnNextTip);

    auto* pClose = new QPushButton(QStringLiteral("&Close"), this);
    pClose->setDefault(true);
    Place(pClose, QRect(168, 143, 50, 14));
    connect(pClose, &QPushButton::clicked, this, &CTipOfDayDialog::OnClose);

    m_pTip->setText(m_tips.IsOpen() ? QString::fromStdString(m_tips.FirstTip()) : kNoTipsFile);
}

void CTipOfDayDialog::paintEvent(QPaintEvent* /*pEvent*/)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(MapRect(kFrame).adjusted(0, 0, -1, -1));

    const QRect rcPicture = MapRect(kPicture);
    painter.fillRect(rcPicture, Qt::white);
    painter.drawPixmap(rcPicture.topLeft(), m_pixLightBulb);
    const QSize szBulb = m_pixLightBulb.deviceIndependentSize().toSize();
    const QRect rcHeading(rcPicture.left() + szBulb.width(), rcPicture.top(),
                          rcPicture.width() - szBulb.width(), szBulb.height());
    QFont fontHeading = font();
    fontHeading.setBold(true);
    painter.setFont(fontHeading);
    painter.setPen(Qt::black);
    painter.drawText(rcHeading, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, kDidYouKnow);
}

void CTipOfDayDialog::OnNextTip()
{
    m_pTip->setText(QString::fromStdString(m_tips.ReadNextTip()));
}

void CTipOfDayDialog::OnClose()
{
    m_tips.SaveShowAtStartup(m_pShowAtStartup->isChecked());
    accept();
}

void CTipOfDayDialog::Place(QWidget* pControl, const QRect& rcDialogUnits) const
{
    pControl->setGeometry(MapRect(rcDialogUnits));
}

QRect CTipOfDayDialog::MapRect(const QRect& rcDialogUnits) const
{
    return DialogRectToPixels(rcDialogUnits, font());
}

void ShowTipDialog(const std::string& strAppDir, const std::string& strIniPath, IMessageBoxService& messages,
                   QWidget* pParent)
{
    CTipOfDayDialog dlg(strAppDir, strIniPath, messages, pParent);
    dlg.exec();
}

void ShowStartupTip(const std::string& strAppDir, const std::string& strIniPath, IMessageBoxService& messages,
                    QWidget* pParent)
{
    CTipOfDayDialog dlg(strAppDir, strIniPath, messages, pParent);
    if (dlg.ShowAtStartup()) {
        dlg.exec();
    }
}

} // namespace quillon
