// A long unattended run of the desktop program, in-process: the real application object with
// its helpers and main window on the platform Qt is given (xcb under Xvfb). Imports a folder
// tree, starts a run through the window's command, stops it after some files, starts again
// (Settings.ini skips the files done) and once more, and prints the program's own memory after
// the first files and after the last two runs, the Result column's counts and any message box
// that came up.
#include "platform/FileSystem.h"
#include "res/resource.h"
#include "ui/shell/ConverterApp.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Resident and proportional set of this process in KiB, from the kernel's rollup.
struct SMemory {
    long nRssKb = 0;
    long nPssKb = 0;
    long nHeapKb = 0; // what the allocator has handed out and not got back
};

SMemory ReadMemory()
{
    SMemory memory;
    std::ifstream in("/proc/self/smaps_rollup");
    std::string strLine;
    while (std::getline(in, strLine)) {
        std::sscanf(strLine.c_str(), "Rss: %ld", &memory.nRssKb);
        std::sscanf(strLine.c_str(), "Pss: %ld", &memory.nPssKb);
    }
    memory.nHeapKb = static_cast<long>(mallinfo2().uordblks / 1024);
    return memory;
}

// The files done so far, from the status line "File N of M, P%"; 0 before the first.
int FilesDone(const QString& strStatus)
{
    static const QRegularExpression re(QStringLiteral("^File (\\d+) of \\d+"));
    const QRegularExpressionMatch match = re.match(strStatus);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: quillon-long-run-bench SETTINGS-DIR FOLDER-TREE STOP-AFTER MEASURE-AFTER\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    using namespace quillon;
    const std::string strSettingsDir = std::string(argv[1]) + "/";
    const std::string strFolder = argv[2];
    const int nStopAfter = std::atoi(argv[3]);
    const int nMeasureAfter = std::atoi(argv[4]);

    CConverterApp theApp;
    // "-Embedding": no splash screen and no tip, which would wait for a click.
    const SAppPlaces places{GetExecutableDir(), strSettingsDir,
                            QString::fromStdString(strSettingsDir + "instance")};
    if (!theApp.InitInstance({QStringLiteral("-Embedding")}, places)) {
        std::fprintf(stderr, "another instance answered\n");
        return 2;
    }
    CMainFrame& frame = *theApp.MainWindow();
    CConvertPanel& panel = frame.Panel();
    const Clock::time_point start = Clock::now();
    const auto seconds = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };

    panel.FileCommands().ImportFolder(strFolder);
    std::printf("listed %zu files in %.1f s\n", panel.Files().size(), seconds());

    bool bStopSent = false;
    bool bMeasured = false;
    int nBoxes = 0;
    SMemory early;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // With the problems reported in the list no box may wait for a click: close any.
        if (QWidget* pModal = QApplication::activeModalWidget()) {
            ++nBoxes;
            std::printf("a box came up: %s\n", qPrintable(pModal->windowTitle()));
            pModal->close();
        }
        const int nDone = FilesDone(panel.Status().text());
        if (!bMeasured && nDone >= nMeasureAfter) {
            bMeasured = true;
            early = ReadMemory();
            std::printf("after %d files: rss %ld KiB, pss %ld KiB, heap %ld KiB (%.0f s)\n", nDone,
                        early.nRssKb, early.nPssKb, early.nHeapKb, seconds());
        }
        if (!bStopSent && nDone >= nStopAfter) {
            bStopSent = true;
            std::printf("stop after %d files (%.0f s)\n", nDone, seconds());
            frame.ExecuteCommand(ID_CONVERT_STOP);
        }
        std::fflush(stdout);
    });
    watch.start(100);

    const auto showMemory = [&](const char* szWhen) {
        const SMemory now = ReadMemory();
        std::printf("%s: rss %ld KiB, pss %ld KiB, heap %ld KiB; since the first %d files: rss %+.1f%%, pss "
                    "%+.1f%%\n",
                    szWhen, now.nRssKb, now.nPssKb, now.nHeapKb, nMeasureAfter,
                    early.nRssKb ? 100.0 * (now.nRssKb - early.nRssKb) / early.nRssKb : 0.0,
                    early.nPssKb ? 100.0 * (now.nPssKb - early.nPssKb) / early.nPssKb : 0.0);
    };
    // The last run's result of each row, up to the first comma ("Converted, 2 pages").
    const auto showResults = [&panel] {
        std::map<QString, int> mapResults;
        CCheckListCtrl& list = panel.FileList();
        for (int nRow = 0; nRow < list.GetRowCount(); ++nRow) {
            ++mapResults[list.CellText(nRow, list.GetColumnCount() - 1).section(u',', 0, 0)];
        }
        for (const auto& [strResult, nCount] : mapResults) {
            std::printf("  %-45s %6d\n",
                        qPrintable(strResult.isEmpty() ? QStringLiteral("(none)") : strResult), nCount);
        }
    };

    // Start, stopped after some files; Start for the rest; Start once more over the whole list,
    // all up to date or skipped again, which should leave the memory where the second left it.
    QTimer::singleShot(0, [&] {
        for (int nRun = 1; nRun <= 3; ++nRun) {
            if (!frame.ExecuteCommand(ID_CONVERT_START)) {
                std::printf("run %d: Start is disabled\n", nRun);
                continue;
            }
            std::printf("run %d ended: \"%s\" (%.0f s)\n", nRun, qPrintable(panel.Status().text()),
                        seconds());
            if (nRun == 2) {
                showMemory("at the end");
                showResults();
            } else if (nRun == 3) {
                showMemory("after one run more");
            }
        }
        watch.stop();
        std::printf("message boxes: %d\n", nBoxes);
        std::fflush(stdout);
        frame.close();
    });
    return theApp.ExitInstance(QApplication::exec());
}
