// The desktop program.
#include "platform/StoppedTime.h"
#include "ui/shell/ConverterApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Before any thread starts: time stopped by Ctrl+Z in the terminal is no file's fault.
    quillon::CountStoppedTime();
    QApplication app(argc, argv);
    // The program ends when a run stopped by closing the window has let go of its file.
    QApplication::setQuitOnLastWindowClosed(false);
    quillon::CConverterApp theApp;
    if (!theApp.InitInstance(QApplication::arguments().mid(1))) {
        return 0;
    }
    return theApp.ExitInstance(QApplication::exec());
}
