#include "ui/shell/AboutDialog.h"

#include "generated/Version.h"
#include "res/resource.h"
#include "ui/kit/DialogUnits.h"
#include "ui/kit/HyperLink.h"
#include "ui/kit/Theme.h"
#include "ui/panel/ColorLabel.h"
#include "ui/shell/ShellPictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quillon {

namespace {

const QString kProductLine = QString::fromLatin1(kProductTitle);
const QString kRightsNotice = QStringLiteral("Copyright \u00A9 Brackwater. All rights reserved.");

// The box is drawn with a one-pixel border; its controls lie inside it.
constexpr int kBorder = 1;
// 252 dialog units wide; the support line ends at 124, and a margin follows.
const QSize kClientDialogUnits(252, 128);

} // namespace

CAboutDialog::CAboutDialog(const SHelpLinks& links, IShellService& shell, IMessageBoxService& messages,
                           QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(kProductLine);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QSize szClient = DialogRectToPixels(QRect(QPoint(), kClientDialogUnits), font()).size();
    setFixedSize(szClient + QSize(2 * kBorder, 2 * kBorder));
    AddPictureAndLine();
    AddTexts();
    AddLinks(links, shell, messages);
    // The box itself has the focus at first, so Enter closes it; Tab goes to the links.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
}

void CAboutDialog::AddPictureAndLine()
{
    auto* pPicture = new QLabel(this);
    pPicture->setObjectName(QStringLiteral("picture"));
    Place(pPicture, QRect(25, 4, 200, 64));
    pPicture->setAlignment(Qt::AlignCenter);
    pPicture->setPixmap(LoadPicture(IDB_PRODUCT, pPicture->size()));

    auto* pLine = new QFrame(this);
    pLine->setObjectName(QStringLiteral("line"));
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    Place(pLine, QRect(4, 68, 248, 1));
}

void CAboutDialog::AddTexts()
{
    const struct {
        const char* szName;
        QString strText;
        QRect rcDialogUnits;
    } arrTexts[] = {
        {"productLine", kProductLine, QRect(37, 74, 193, 8)},
        {"rightsNotice", kRightsNotice, QRect(38, 88, 214, 8)},
        {"websiteLabel", QStringLiteral("Website:"), QRect(37, 102, 30, 8)},
        {"supportLabel", QStringLiteral("Support:"), QRect(37, 116, 30, 8)},
    };
    for (const auto& text : arrTexts) {
        auto* pLabel = new CColorLabel(text.strText, this);
        pLabel->setObjectName(QString::fromLatin1(text.szName));
        Place(pLabel, text.rcDialogUnits);
    }
}

void CAboutDialog::AddLinks(const SHelpLinks& links, IShellService& shell, IMessageBoxService& messages)
{
    auto* pWebsite = new CHyperLink(shell, messages, this);
    pWebsite->setObjectName(QStringLiteral("websiteLink"));
    pWebsite->setText(QString::fromStdString(links.strHomePage));
    Place(pWebsite, QRect(68, 102, 120, 8));
    pWebsite->SetUrl(QString::fromStdString(links.strHomePage));

    auto* pSupport = new CHyperLink(shell, messages, this);
    pSupport->setObjectName(QStringLiteral("supportLink"));
    pSupport->setText(QString::fromStdString(links.strSupportMail));
    Place(pSupport, QRect(68, 116, 121, 8));
    pSupport->SetUrl(QStringLiteral("mailto:") + QString::fromStdString(links.strSupportMail));
}

void CAboutDialog::Place(QWidget* pControl, const QRect& rcDialogUnits) const
{
    pControl->setGeometry(DialogRectToPixels(rcDialogUnits, font()).translated(kBorder, kBorder));
}

void CAboutDialog::paintEvent(QPaintEvent* /*pEvent*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeColor(palette()));
    painter.setPen(ThemeColor(palette()).darker(200));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CAboutDialog::mousePressEvent(QMouseEvent* pEvent)
{
    // Labels, the picture and the line let presses through to the box; links keep theirs.
    if (pEvent->button() == Qt::LeftButton || pEvent->button() == Qt::RightButton) {
        accept();
        return;
    }
    QDialog::mousePressEvent(pEvent);
}

void CAboutDialog::keyPressEvent(QKeyEvent* pEvent)
{
    // The box has no buttons, so Enter has no default button to press.
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

} // namespace quillon
