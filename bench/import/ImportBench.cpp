// Times filling the file list: Import Directory over a folder tree, with the GUI thread's
// longest stall meanwhile (the longest gap between the ticks of a 1 ms timer), and files added
// one by one (as separate drops) at growing counts, which should grow linearly. Runs on Qt's
// offscreen platform; prints one line per measurement.
#include "engine/protocol/HelperConverter.h"
#include "platform/FileSystem.h"
#include "ui/kit/DesktopShell.h"
#include "ui/kit/QtMessageBox.h"
#include "ui/panel/ConvertPanel.h"
#include "ui/panel/PanelDialogs.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The longest time the GUI thread went without serving its timer while it lived.
class CStallMeter {
public:
    CStallMeter()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start(1);
    }
    void Tick()
    {
        const Clock::time_point now = Clock::now();
        m_dLongest = std::max(m_dLongest, std::chrono::duration<double>(now - m_last).count());
        m_last = now;
    }
    double Longest() const { return m_dLongest; }

private:
    QTimer m_timer;
    Clock::time_point m_last = Clock::now();
    double m_dLongest = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillon-import-bench FOLDER-TREE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using namespace quillon;
    CQtMessageBox messages;
    CDesktopShell shell;
    CPanelDialogs dialogs(messages);
    CHelperConverter converter(GetExecutableDir() + "quillon-engine", SEngineLimits());
    CConverterLanes lanes(converter);
    ConversionOptions options;
    const std::string folder = argv[1];

    {
        CConvertPanel panel({messages, shell, dialogs}, options, {lanes, {}});
        panel.resize(480, 600);
        panel.show();
        QApplication::processEvents();
        const Clock::time_point start = Clock::now();
        CStallMeter stalls;
        panel.FileCommands().ImportFolder(folder);
        QApplication::processEvents(); // the rows are shown
        stalls.Tick();
        std::printf("import-directory files=%zu seconds=%.3f longest-gui-stall=%.3f\n", panel.Files().size(),
                    SecondsSince(start), stalls.Longest());
    }

    // The same files dropped one at a time, at growing counts.
    std::vector<QString> arrPaths;
    CConvertPanel walker({messages, shell, dialogs}, options, {lanes, {}});
    walker.FileCommands().ImportFolder(folder);
    for (const std::string& path : walker.Files()) {
        arrPaths.push_back(QString::fromStdString(path));
    }
    for (std::size_t nCount = arrPaths.size() / 4; nCount <= arrPaths.size() && nCount > 0;
         nCount += arrPaths.size() / 4) {
        CConvertPanel panel({messages, shell, dialogs}, options, {lanes, {}});
        panel.resize(480, 600);
        panel.show();
        QApplication::processEvents();
        const Clock::time_point start = Clock::now();
        for (std::size_t i = 0; i < nCount; ++i) {
            panel.FileCommands().OnDropFiles(QStringList{arrPaths[i]});
        }
        QApplication::processEvents();
        const double dSeconds = SecondsSince(start);
        std::printf("one-by-one files=%zu seconds=%.3f microseconds-per-file=%.1f\n", nCount, dSeconds,
                    dSeconds * 1e6 / static_cast<double>(nCount));
    }
    return 0;
}
