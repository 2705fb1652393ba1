#include "ui/shell/AboutDialog.h"

#include "generated/Version.h"
#include "res/resource.h"
#include "ui/kit/HyperLink.h"
#include "ui/kit/Theme.h"
#include "ui/shell/ShellPictures.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace quillon {

namespace {

const QString kProductLine = QString::fromLatin1(kProductTitle);
const QString kRightsNotice = QStringLiteral("Copyright \u00A9 Brackwater. All rights reserved.");

// The box is drawn with a one-pixel border; its controls lie inside it.
constexpr int kBorder = 1;
// Room beside the picture, in average characters, and between the rows of text, in lines.
constexpr int kSideCharacters = 6;
constexpr double kRowGapLines = 0.5;

QLabel* AddLabel(QWidget* pParent, const char* szName, const QString& strText)
{
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setObjectName(QString::fromLatin1(szName));
    return pLabel;
}

} // namespace

CAboutDialog::CAboutDialog(const SHelpLinks& links, IShellService& shell, IMessageBoxService& messages,
                           QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(kProductLine);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FollowThemeColor(*this);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    const QFontMetrics fm(font());
    const int nSide = kBorder + fm.averageCharWidth() * kSideCharacters;
    const QMargins margins = pLayout->contentsMargins();
    pLayout->setContentsMargins(nSide, margins.top() + kBorder, nSide, margins.bottom() + kBorder);
    AddPictureAndLine(*pLayout);
    auto* pTexts = new QGridLayout;
    pTexts->setVerticalSpacing(static_cast<int>(fm.lineSpacing() * kRowGapLines));
    AddTexts(*pTexts);
    AddLinks(*pTexts, links, shell, messages);
    // The texts stand as a block in the middle, under the picture.
    auto* pCentred = new QHBoxLayout;
    pCentred->addStretch();
    pCentred->addLayout(pTexts);
    pCentred->addStretch();
    pLayout->addLayout(pCentred);
    // The box itself has the focus at first, so Enter closes it; Tab goes to the links.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
}

void CAboutDialog::AddPictureAndLine(QVBoxLayout& layout)
{
    auto* pPicture = new QLabel(this);
    pPicture->setObjectName(QStringLiteral("picture"));
    pPicture->setAlignment(Qt::AlignCenter);
    pPicture->setPixmap(LoadPicture(IDB_PRODUCT));
    layout.addWidget(pPicture);

    m_pLine = new QFrame(this);
    m_pLine->setObjectName(QStringLiteral("line"));
    m_pLine->setFrameShape(QFrame::HLine);
    m_pLine->setFrameShadow(QFrame::Sunken);
    layout.addWidget(m_pLine);
}

void CAboutDialog::AddTexts(QGridLayout& layout)
{
    layout.addWidget(AddLabel(this, "productLine", kProductLine), 0, 0, 1, 2);
    layout.addWidget(AddLabel(this, "rightsNotice", kRightsNotice), 1, 0, 1, 2);
    layout.addWidget(AddLabel(this, "websiteLabel", QStringLiteral("Website:")), 2, 0);
    layout.addWidget(AddLabel(this, "supportLabel", QStringLiteral("Support:")), 3, 0);
}

void CAboutDialog::AddLinks(QGridLayout& layout, const SHelpLinks& links, IShellService& shell,
                            IMessageBoxService& messages)
{
    auto* pWebsite = new CHyperLink(shell, messages, this);
    pWebsite->setObjectName(QStringLiteral("websiteLink"));
    pWebsite->setText(QString::fromStdString(links.strHomePage));
    pWebsite->SetUrl(QString::fromStdString(links.strHomePage));
    // Left-aligned in their column, so the space after a link's text stays the box's.
    layout.addWidget(pWebsite, 2, 1, Qt::AlignLeft);

    auto* pSupport = new CHyperLink(shell, messages, this);
    pSupport->setObjectName(QStringLiteral("supportLink"));
    pSupport->setText(QString::fromStdString(links.strSupportMail));
    pSupport->SetUrl(QStringLiteral("mailto:") + QString::fromStdString(links.strSupportMail));
    layout.addWidget(pSupport, 3, 1, Qt::AlignLeft);
}

void CAboutDialog::paintEvent(QPaintEvent* /*pEvent*/)
{
    QPainter painter(this);
    const QColor clrGround = palette().color(QPalette::Window);
    painter.fillRect(rect(), clrGround);
    // The picture is drawn for the light blue, so its strip keeps that under any palette.
    painter.fillRect(QRect(0, 0, width(), m_pLine->geometry().top()), BrandColor());
    painter.setPen(clrGround.darker(200));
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
