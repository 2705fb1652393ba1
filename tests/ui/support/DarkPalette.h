// A dark desktop palette for tests, as dark themes give: dark grounds, light text, a light link colour
// and the visited colour left at Qt's default. CAppPaletteScope sets a palette on the whole
// application and gives the old one back at its end.
#pragma once

#include <QApplication>
#include <QPalette>

namespace quillon::test {

inline QPalette DarkPalette()
{
    QPalette pal;
    pal.setColor(QPalette::Window, QColor(53, 53, 53));
    pal.setColor(QPalette::WindowText, QColor(238, 238, 238));
    pal.setColor(QPalette::Base, QColor(36, 36, 36));
    pal.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    pal.setColor(QPalette::Text, QColor(238, 238, 238));
    pal.setColor(QPalette::Button, QColor(53, 53, 53));
    pal.setColor(QPalette::ButtonText, QColor(238, 238, 238));
    pal.setColor(QPalette::Light, QColor(90, 90, 90));
    pal.setColor(QPalette::Dark, QColor(20, 20, 20));
    pal.setColor(QPalette::Link, QColor(42, 130, 218));
    return pal;
}

class CAppPaletteScope {
public:
    explicit CAppPaletteScope(const QPalette& pal) : m_palOld(QApplication::palette())
    {
        QApplication::setPalette(pal);
        QApplication::processEvents(); // windows hear of it through a posted event
    }
    ~CAppPaletteScope()
    {
        QApplication::setPalette(m_palOld);
        QApplication::processEvents();
    }
    CAppPaletteScope(const CAppPaletteScope&) = delete;
    CAppPaletteScope& operator=(const CAppPaletteScope&) = delete;

private:
    QPalette m_palOld;
};

} // namespace quillon::test
