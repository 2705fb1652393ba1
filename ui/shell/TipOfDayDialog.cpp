/*
 * Builds the "Tip of the Day" dialog around a CTipFile member, which is made before any widget, so
 * the first tip has already been read when the label is filled. The tip file reports trouble
 * through the message service as a warning. Next Tip asks CTipFile for the following line, and
 * Close stores the check box before accepting. Each free function builds its own dialog, so
 * CTipFile's destructor records the place reached when the function returns, whether the dialog
 * was shown or not.
 */
#include "ui/shell/TipOfDayDialog.h"

#include "res/resource.h"
#include "ui/shell/ShellPictures.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon {

namespace {

// Shown instead of a tip when tips.txt did not open; Next Tip is then disabled.
const QString kNoTipsFile = QStringLiteral("Tips file does not exist in the prescribed directory");
const QString kTroubleReading = QStringLiteral("Trouble reading the tips file");
const QString kDidYouKnow = QStringLiteral("Did you know...");

// The tip's room, in average characters and lines of the dialog's font: a long tip fits unscrolled.
constexpr int kTipColumns = 44;
// With an average character width of 7 pixels and a line spacing of 16, the tip gets at least 308
// by 112 pixels.
constexpr int kTipLines = 7;

} // namespace

CTipOfDayDialog::CTipOfDayDialog(const std::string& strAppDir, const std::string& strIniPath,
                                 IMessageBoxService& messages, QWidget* pParent)
    : QDialog(pParent), m_tips(strAppDir, strIniPath, [&messages] {
          // messages is captured by reference, so it must outlive the dialog: m_tips may call this
          // in its constructor and on every Next Tip.
          messages.Show(kTroubleReading, EMessageButtons::Ok, EMessageIcon::Warning);
      })
{
    setWindowTitle(QStringLiteral("Tip of the Day"));
    auto* pLayout = new QVBoxLayout(this);
    // MakeTipFrame creates m_pTip, so it must run before the label is filled below; the stretch of
    // 1 gives extra height to the tip.
    pLayout->addWidget(MakeTipFrame(), 1);

    m_pShowAtStartup = new QCheckBox(QStringLiteral("&Show Tips on StartUp"), this);
    m_pShowAtStartup->setChecked(m_tips.ShowAtStartup());
    auto* pNextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    pNextTip->setEnabled(m_tips.IsOpen());
    connect(pNextTip, &QPushButton::clicked, this, &CTipOfDayDialog::OnNextTip);
    auto* pClose = new QPushButton(QStringLiteral("&Close"), this);
    pClose->setDefault(true);
    connect(pClose, &QPushButton::clicked, this, &CTipOfDayDialog::OnClose);

    auto* pButtons = new QHBoxLayout;
    pButtons->addWidget(m_pShowAtStartup);
    pButtons->addStretch();
    pButtons->addWidget(pNextTip);
    pButtons->addWidget(pClose);
    pLayout->addLayout(pButtons);

    // If the file opened but its stored place could not be reached, FirstTip is empty and the
    // label stays blank after the warning.
    m_pTip->setText(m_tips.IsOpen() ? QString::fromStdString(m_tips.FirstTip()) : kNoTipsFile);
}

QFrame* CTipOfDayDialog::MakeTipFrame()
{
    auto* pFrame = new QFrame(this);
    pFrame->setFrameShape(QFrame::Box);
    auto* pFrameLayout = new QVBoxLayout(pFrame);
    // The page of the tip, in the colours of text fields, like a note on paper.
    auto* pPage = new QWidget(pFrame);
    pPage->setObjectName(QStringLiteral("page"));
    pPage->setBackgroundRole(QPalette::Base);
    pPage->setForegroundRole(QPalette::Text);
    pPage->setAutoFillBackground(true);
    pFrameLayout->addWidget(pPage);

    auto* pBulb = new QLabel(pPage);
    pBulb->setPixmap(LoadPicture(IDB_LIGHT_BULB));
    auto* pHeading = new QLabel(kDidYouKnow, pPage);
    pHeading->setObjectName(QStringLiteral("heading"));
    QFont fontHeading = pHeading->font();
    fontHeading.setBold(true);
    pHeading->setFont(fontHeading);

    m_pTip = new QLabel(pPage);
    m_pTip->setObjectName(QStringLiteral("tip"));
    // A tip containing '<' or '&' is shown as written, not as rich text.
    m_pTip->setTextFormat(Qt::PlainText);
    m_pTip->setWordWrap(true);
    m_pTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QFontMetrics fm(m_pTip->font());
    m_pTip->setMinimumSize(fm.averageCharWidth() * kTipColumns, fm.lineSpacing() * kTipLines);

    auto* pPageLayout = new QGridLayout(pPage);
    pPageLayout->addWidget(pBulb, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    pPageLayout->addWidget(pHeading, 0, 1);
    pPageLayout->addWidget(m_pTip, 1, 1);
    // Row 1 and column 1 take all spare room, so the tip grows while the bulb and heading keep
    // their size.
    pPageLayout->setRowStretch(1, 1);
    pPageLayout->setColumnStretch(1, 1);
    return pFrame;
}

void CTipOfDayDialog::OnNextTip()
{
    // After the last tip this wraps to the first; when a whole pass finds no tip, the empty result
    // blanks the label.
    m_pTip->setText(QString::fromStdString(m_tips.ReadNextTip()));
}

void CTipOfDayDialog::OnClose()
{
    // Only this path saves the choice; Escape rejects the dialog and leaves it alone.
    m_tips.SaveShowAtStartup(m_pShowAtStartup->isChecked());
    accept();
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
    // The dialog is built even when it is not shown, so a tip is consumed and the position moves
    // forward either way.
    if (dlg.ShowAtStartup()) {
        dlg.exec();
    }
}

} // namespace quillon
