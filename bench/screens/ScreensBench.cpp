// Pictures of the desktop program's windows for comparing one build with another: the real
// application on Qt's offscreen platform with a fixed Settings.ini, three files listed (one
// converted, one ticked), the summary of the first shown and the options tree expanded; then
// the menus, the About box, the tip, the splash and the folder chooser. Each is saved as
// OUT-DIR/<name>.png. The files stay in WORK-DIR between calls, so their dates do not change.
// --size WxH gives the main window that size; --on-display keeps the session's platform and
// theme (an X server such as Xvfb, a desktop's dark palette) instead of the offscreen one.
#include "platform/FileSystem.h"
#include "res/resource.h"
#include "ui/kit/DesktopShell.h"
#include "ui/kit/QtMessageBox.h"
#include "ui/options/SelectFolderDialog.h"
#include "ui/shell/AboutDialog.h"
#include "ui/shell/ConverterApp.h"
#include "ui/shell/SplashScreen.h"
#include "ui/shell/TipOfDayDialog.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace quillon;

// A document of nPages pages that all say strText.
std::string TextPdf(const std::string& strText, int nPages)
{
    // Every page shows this one line: the text is set in the font the pages call F1 at 24 points,
    // 72 points from the left and 700 up. All pages share this single content stream, object 3.
    const std::string strStream = "BT /F1 24 Tf 72 700 Td (" + strText + ") Tj ET";
    std::string strKids;
    for (int i = 0; i < nPages; ++i) {
        // Objects 1 to 3 are the catalog, the page tree and the content, so the pages are objects
        // 4 onward; for nPages 2 the kids read "4 0 R 5 0 R ".
        strKids += std::to_string(i + 4) + " 0 R ";
    }
    // Object numbers are index + 1, which is what every "N 0 R" reference here counts on: catalog
    // 1, page tree 2, content 3, then the pages.
    std::vector<std::string> arrObjects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + strKids + "] /Count " + std::to_string(nPages) + " >>",
        "<< /Length " + std::to_string(strStream.size()) + " >>\nstream\n" + strStream + "\nendstream",
    };
    for (int i = 0; i < nPages; ++i) {
        // Each page points back to the page tree (2) and to the shared content (3), with a 612 by
        // 792 point media box and Helvetica standing as F1.
        arrObjects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R "
                             "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
                             "/BaseFont /Helvetica >> >> >> >>");
    }
    std::string pdf = "%PDF-1.4\n";
    // The cross-reference table has one entry per object plus the free head entry for object 0,
    // hence size + 1; each entry is exactly 20 bytes.
    std::string strXref = "xref\n0 " + std::to_string(arrObjects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t i = 0; i < arrObjects.size(); ++i) {
        // 20 bytes of entry plus the terminating zero.
        char szEntry[21];
        // The offset is taken before the object is appended, so it is where that object starts:
        // the first object follows the 9-byte header and gets "0000000009 00000 n ".
        std::snprintf(szEntry, sizeof szEntry, "%010zu 00000 n \n", pdf.size());
        strXref += szEntry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + arrObjects[i] + "\nendobj\n";
    }
    // startxref gives where the table starts, which is the length of everything written before it;
    // /Size counts object 0 again.
    return pdf + strXref + "trailer\n<< /Size " + std::to_string(arrObjects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(pdf.size()) + "\n%%EOF\n";
}

// Made once: a file made again would get another creation date.
std::vector<QString> MakeFiles(const std::string& strFolder)
{
    std::vector<QString> arrPaths;
    // Only the first name, told apart by its first letter, gets 12 pages; the other two get one
    // page each.
    for (const char* szName : {"annual-report-2025-final", "beta", "gamma"}) {
        const std::string strPath = strFolder + szName + ".pdf";
        // An existing file is left untouched; only a missing one is written.
        if (!PathExists(strPath)) {
            std::ofstream(strPath, std::ios::binary) << TextPdf(szName, szName[0] == 'a' ? 12 : 1);
        }
        // Any text file of the same name beside a document is deleted, so each call starts without
        // one.
        RemoveFile(strFolder + szName + ".txt");
        arrPaths.push_back(QString::fromStdString(strPath));
    }
    return arrPaths;
}

// Saves grabs of widgets as PNG files in one folder and remembers whether any save failed, so that
// a failed picture does not stop the remaining ones but still changes the exit status.
class CShots {
public:
    explicit CShots(QString strDir) : m_strDir(std::move(strDir)) {}

    // The main window keeps the size it was given; the others take their own.
    void Save(QWidget& widget, const char* szName)
    {
        if (qobject_cast<QMainWindow*>(&widget) == nullptr) {
            widget.adjustSize();
        }
        // Lets pending layout and paint events run, so the grab shows the widget after its resize.
        QApplication::processEvents();
        const QString strPath = m_strDir + u'/' + QString::fromLatin1(szName) + QStringLiteral(".png");
        // The file format follows the ".png" suffix of the path.
        if (!widget.grab().save(strPath)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(strPath));
            m_bOk = false;
        }
    }
    bool IsOk() const { return m_bOk; }

private:
    QString m_strDir;
    // Once false it stays false.
    bool m_bOk = true;
};

struct SBenchArgs {
    QSize sizeWindow{800, 600};
    bool bOnDisplay = false;
    // The first is OUT-DIR, the optional second WORK-DIR.
    std::vector<std::string> arrPlaces; // OUT-DIR [WORK-DIR]
};

// Fails on an unknown dash argument and on no or more than two places. A --size without a valid
// positive WxH falls through to the dash branch and also fails: "--size 0x600" gives nullopt,
// "--size 1024x768" takes both arguments.
std::optional<SBenchArgs> ParseArgs(int argc, char** argv)
{
    SBenchArgs args;
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        int nWidth = 0;
        int nHeight = 0;
        if (strArg == "--on-display") {
            args.bOnDisplay = true;
        } else if (strArg == "--size" && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &nWidth, &nHeight) == 2 && nWidth > 0 && nHeight > 0) {
            args.sizeWindow = QSize(nWidth, nHeight);
            // Skips the size value just read.
            ++i;
        } else if (strArg.starts_with("-")) {
            return std::nullopt;
        } else {
            args.arrPlaces.push_back(strArg);
        }
    }
    if (args.arrPlaces.empty() || args.arrPlaces.size() > 2) {
        return std::nullopt;
    }
    return args;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<SBenchArgs> args = ParseArgs(argc, argv);
    if (!args) {
        std::fprintf(stderr, "usage: quillon-screens-bench [--size WxH] [--on-display] OUT-DIR [WORK-DIR]\n");
        return 2;
    }
    // The trailing slash lets every path below be built by plain concatenation.
    const std::string strWork =
        (args->arrPlaces.size() == 2 ? args->arrPlaces[1] : std::string("/tmp/quillon-screens")) + "/";
    const QString strOutDir = QString::fromStdString(args->arrPlaces[0]);
    CreateFolderPath(strWork + "home/");
    CreateFolderPath(strWork + "files/");
    QDir().mkpath(strOutDir);
    // Set before QApplication is constructed, which is when Qt picks its platform.
    if (!args->bOnDisplay) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // HOME and the settings place handed to InitInstance below are the same folder.
    qputenv("HOME", QByteArray::fromStdString(strWork + "home"));
    // Written on each call, overwriting what a run left, so every run starts from the same
    // settings.
    std::ofstream(strWork + "home/Settings.ini") << "[Output General]\nOpen Result=1\n"
                                                 << "[Batch Options]\nParallel Conversions=1\n"
                                                 << "Report Problems=1\nSkip Up-to-date Files=1\n";
    const std::vector<QString> arrFiles = MakeFiles(strWork + "files/");

    QApplication app(argc, argv);
    // Closing the dialogs between pictures must not end the event loop.
    QApplication::setQuitOnLastWindowClosed(false);
    CConverterApp theApp;
    const SAppPlaces places{GetExecutableDir(), strWork + "home/",
                            QString::fromStdString(strWork + "instance")};
    if (!theApp.InitInstance({QStringLiteral("-Embedding")}, places)) {
        std::fprintf(stderr, "another instance answered\n");
        return 2;
    }
    CMainFrame& frame = *theApp.MainWindow();
    CConvertPanel& panel = frame.Panel();
    CShots shots(strOutDir);
    // Runs once exec has started the event loop and the main window exists.
    QTimer::singleShot(0, [&] {
        frame.resize(args->sizeWindow);
        // All three files go in as one drop.
        panel.FileCommands().OnDropFiles({arrFiles.begin(), arrFiles.end()});
        // Only row 0 is ticked, so Start converts just the first file; the command returns once
        // that run has ended.
        panel.FileCommands().OnClearAllSelected();
        panel.FileList().SetRowCheck(0, 1);
        frame.ExecuteCommand(ID_CONVERT_START);
        // Then only row 1 is ticked, so the picture shows one converted row and a different ticked
        // one.
        panel.FileCommands().OnClearAllSelected();
        panel.FileList().SetRowCheck(1, 1);
        // Row 0, the converted file, is selected so that the summary shown is its own.
        panel.FileList().selectRow(0);
        panel.ShowPdfSummary();
        frame.RightView().Tree().ExpandAll();
        shots.Save(frame, "main-window");

        // aboutToShow is emitted so that handlers that fill or enable items run before the grab;
        // "&File" is saved as "menu-File".
        for (QAction* pPopup : frame.menuBar()->actions()) {
            emit pPopup->menu()->aboutToShow();
            shots.Save(*pPopup->menu(), qPrintable(QStringLiteral("menu-") + pPopup->text().remove(u'&')));
        }
        const QRect rcList = panel.FileList().viewport()->rect();
        // The menu is placed at the list's top-left corner in screen coordinates; when none is
        // returned no picture is taken.
        if (const std::unique_ptr<QMenu> pMenu =
                panel.PrepareContextMenu(panel.FileList().viewport()->mapToGlobal(rcList.topLeft()))) {
            shots.Save(*pMenu, "context-menu");
        }

        CDesktopShell shell;
        CQtMessageBox messages;
        CAboutDialog about(SHelpLinks{}, shell, messages, &frame);
        about.show();
        shots.Save(about, "about");
        CTipOfDayDialog tip(GetExecutableDir(), theApp.GetSettingsPath(), messages, &frame);
        tip.show();
        shots.Save(tip, "tip-of-the-day");
        CSelectFolderDialog folders(false, QString::fromStdString(strWork + "files"), {}, &frame);
        folders.SetPrompt(QStringLiteral("Please select a folder."));
        folders.show();
        shots.Save(folders, "select-folder");
        // The splash is enabled first, and Current may give null, in which case that picture is
        // skipped.
        CSplashScreen::EnableSplash(true);
        CSplashScreen::ShowSplash(&frame);
        if (CSplashScreen* pSplash = CSplashScreen::Current()) {
            shots.Save(*pSplash, "splash");
            pSplash->HideSplash();
        }
        frame.close();
    });
    const int nExit = theApp.ExitInstance(QApplication::exec());
    // Any PNG that could not be written makes the exit status 1 whatever the program returned.
    return shots.IsOk() ? nExit : 1;
}
