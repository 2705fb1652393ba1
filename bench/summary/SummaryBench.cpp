// Times a click's summary: the document's facts read by the helper and the report shown in
// the summary pane, for the first click (the helper starts) and the clicks after it.
#include "engine/protocol/HelperConverter.h"
#include "engine/protocol/HelperFacts.h"
#include "platform/FileSystem.h"
#include "ui/kit/DesktopShell.h"
#include "ui/kit/QtMessageBox.h"
#include "ui/panel/ConvertPanel.h"
#include "ui/panel/PanelDialogs.h"

#include <QApplication>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillon-summary-bench PDF [clicks]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using namespace quillon;
    // Defaults to 20 clicks; a count atoi cannot read gives 0, and then nothing is timed.
    const int nClicks = argc > 2 ? std::atoi(argv[2]) : 20;
    CQtMessageBox messages;
    CDesktopShell shell;
    CPanelDialogs dialogs(messages);
    const std::string enginePath = GetExecutableDir() + "quillon-engine";
    CHelperConverter converter(enginePath, SEngineLimits());
    CConverterLanes lanes(converter);
    CHelperFacts facts(enginePath, SEngineLimits());
    ConversionOptions options;
    int nPages = 0;
    // The panel reads a document's facts through the helper facts reader.
    CConvertPanel panel({messages, shell, dialogs}, options,
                        {lanes, [&facts](const std::string& path) { return facts.Read(path); }});
    // The page count of each summary shown lands in nPages and is printed with its time.
    panel.SetSummaryPagesFn([&nPages](int n) { nPages = n; });
    panel.resize(480, 600);
    panel.show();
    // One file dropped and row 0 selected, so every ShowPdfSummary has a file to summarise.
    panel.FileCommands().OnDropFiles(QStringList{QString::fromLocal8Bit(argv[1])});
    panel.FileList().selectRow(0);
    QApplication::processEvents();
    for (int i = 0; i < nClicks; ++i) {
        // Each click is timed from the call to the end of the event processing that follows it.
        const auto start = std::chrono::steady_clock::now();
        panel.ShowPdfSummary();
        QApplication::processEvents(); // painted
        const double dMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s pages=%d ms=%.1f\n", i == 0 ? "first-click" : "click", nPages, dMs);
    }
    return 0;
}
