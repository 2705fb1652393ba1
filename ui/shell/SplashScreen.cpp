#include "ui/shell/SplashScreen.h"

#include "res/resource.h"
#include "ui/shell/ShellPictures.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace quillon {

namespace {

bool g_bSplashEnabled = false;
CSplashScreen* g_pSplash = nullptr;

bool IsPress(QEvent::Type eType)
{
    switch (eType) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        return true;
    default:
        return false;
    }
}

} // namespace

void CSplashScreen::EnableSplash(bool bEnable)
{
    g_bSplashEnabled = bEnable;
}

void CSplashScreen::ShowSplash(QWidget* pOwner)
{
    if (!g_bSplashEnabled || g_pSplash != nullptr) {
        return;
    }
    g_bSplashEnabled = false;
    QPixmap pixPicture = LoadPicture(IDB_SPLASH);
    if (pixPicture.isNull()) {
        return;
    }
    g_pSplash = new CSplashScreen(pOwner, std::move(pixPicture));
}

CSplashScreen* CSplashScreen::Current()
{
    return g_pSplash;
}

bool CSplashScreen::FilterInput(QEvent* pEvent)
{
    if (g_pSplash == nullptr) {
        return false;
    }
    const QEvent::Type eType = pEvent->type();
    // A key press first asks whether a shortcut may take it; claiming it keeps the key from
    // running an accelerator, and the press that follows hides the splash.
    if (eType != QEvent::ShortcutOverride && !IsPress(eType)) {
        return false;
    }
    // Accepted, so Qt does not hand the press on to the parent widgets either.
    pEvent->accept();
    if (eType != QEvent::ShortcutOverride) {
        g_pSplash->HideSplash();
    }
    return true;
}

CSplashScreen::CSplashScreen(QWidget* pOwner, QPixmap pixPicture)
    : QWidget(pOwner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_pixPicture(std::move(pixPicture))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The keyboard stays with the program's windows, which the splash only covers for a moment.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::ArrowCursor);
    const QSize size = m_pixPicture.deviceIndependentSize().toSize();
    setFixedSize(size);
    // The owner is not visible yet, so the splash is centred on the screen's work area.
    if (const QScreen* pScreen = screen()) {
        QRect rcSplash(QPoint(), size);
        rcSplash.moveCenter(pScreen->availableGeometry().center());
        move(rcSplash.topLeft());
    }
    qApp->installEventFilter(this);
    QTimer::singleShot(kShowMilliseconds, this, &CSplashScreen::HideSplash);
    show();
    repaint();
}

CSplashScreen::~CSplashScreen()
{
    if (g_pSplash == this) {
        g_pSplash = nullptr;
    }
}

void CSplashScreen::HideSplash()
{
    if (g_pSplash == this) {
        g_pSplash = nullptr;
    }
    qApp->removeEventFilter(this);
    hide();
    deleteLater();
}

bool CSplashScreen::eventFilter(QObject* /*pWatched*/, QEvent* pEvent)
{
    return FilterInput(pEvent);
}

void CSplashScreen::paintEvent(QPaintEvent* /*pEvent*/)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_pixPicture);
}

} // namespace quillon
