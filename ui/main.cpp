// The desktop program.
#include "ui/shell/ConverterApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program ends when a run stopped by closing the window has let go of its file.
    QApplication::setQuitOnLastWindowClosed(false);
    quillon::CConverterApp theApp;
    if (!theApp.InitInstance(QApplication::arguments().mid(1))) {
        return 0;
    }
    return theApp.ExitInstance(QApplication::exec());
}
