// CSplashScreen: the product picture shown for three quarters of a second while the main
// window is created. It goes when its time is up, or at the first key or mouse press anywhere
// in the program, which it swallows. GUI thread only.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace quillon {

class CSplashScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kShowMilliseconds = 750;

    // Whether the next ShowSplash may show a splash; start-up passes the command line's choice.
    static void EnableSplash(bool bEnable);
    // Shows a splash owned by pOwner, centred on the screen, unless splashes are not enabled,
    // one is up, or the picture is missing. Each EnableSplash(true) allows one splash, so
    // start-up shows it at most once.
    static void ShowSplash(QWidget* pOwner);
    // The splash on the screen, or null.
    static CSplashScreen* Current();
    // While a splash is up, a key or mouse press hides it and is consumed (true), and so is the
    // shortcut check before a key press; anything else, and every event when no splash is up,
    // passes (false).
    static bool FilterInput(QEvent* pEvent);

    ~CSplashScreen() override;

    // Hides the splash; the object deletes itself.
    void HideSplash();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    CSplashScreen(QWidget* pOwner, QPixmap pixPicture);

    QPixmap m_pixPicture;
};

} // namespace quillon
