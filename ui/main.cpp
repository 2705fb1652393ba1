// The desktop program.
#include "platform/StoppedTime.h"
#include "ui/shell/ConverterApp.h"
#include "ui/shell/StartArguments.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv)
{
    // Before any thread starts: time stopped by Ctrl+Z in the terminal is no file's fault.
    quillon::CountStoppedTime();
    const QStringList arrArguments = quillon::ArgumentsAfterProgram(argc, argv);
    if (const std::optional<quillon::EInfoOption> eInfo = quillon::FindInfoOption(arrArguments)) {
        quillon::WriteInfo(*eInfo, std::cout);
        return 0;
    }
    // Qt takes its own options out of what it is shown; the files after "--" stay ours.
    int nQtArgc = quillon::QtArgumentCount(argc, argv);
    const QStringList arrAfterOptions = arrArguments.mid(nQtArgc - 1);
    argv[nQtArgc] = nullptr; // as argv ends for a program given only those
    QApplication app(nQtArgc, argv);
    const quillon::SStartArguments args =
        quillon::ReadStartArguments(QApplication::arguments().mid(1) + arrAfterOptions);
    if (!args.strError.isEmpty()) {
        return quillon::ReportUsageError(args.strError, std::cerr);
    }
    quillon::ReportMissingPaths(args.arrMissing, std::cerr);
    // The program ends when a run stopped by closing the window has let go of its file.
    QApplication::setQuitOnLastWindowClosed(false);
    quillon::CConverterApp theApp;
    if (!theApp.InitInstance(args)) {
        return 0;
    }
    return theApp.ExitInstance(QApplication::exec());
}
