// CConverterApp: start-up and shutdown of the desktop program. One instance per executable
// name, user and display, the files named on the command line, the options and the window's layout loaded
// before the window exists and saved at exit, the helper that converts, and the main window.
#pragma once

#include "engine/protocol/HelperConverter.h"
#include "engine/protocol/HelperFacts.h"
#include "engine/run/ConversionOptions.h"
#include "engine/run/ConverterLanes.h"
#include "ui/kit/DesktopShell.h"
#include "ui/kit/QtMessageBox.h"
#include "ui/kit/SingleInstance.h"
#include "ui/panel/PanelDialogs.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/StartArguments.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

namespace quillon {

// Where an instance finds its files and how it names itself among running instances.
struct SAppPlaces {
    std::string strAppDir;      // the helper, tips.txt and the manual; ends in '/'
    std::string strSettingsDir; // Settings.ini; ends in '/'
    QString strInstanceName;    // empty: the executable's name, the user and the display
};

class CConverterApp : public QObject {
    Q_OBJECT

public:
    CConverterApp();
    // Shows its messages through messages instead of message boxes.
    explicit CConverterApp(IMessageBoxService& messages);
    ~CConverterApp() override;

    // False when another instance runs: it has been handed the paths, asked to show itself,
    // and this process should end without touching anything. Otherwise the window adds the
    // paths once the event loop runs.
    bool InitInstance(const SStartArguments& args);
    bool InitInstance(const SStartArguments& args, const SAppPlaces& places);
    // arrArguments as ReadStartArguments reads them; its usage errors are passed over.
    bool InitInstance(const QStringList& arrArguments, const SAppPlaces& places);
    // Saves the options and the window's layout; returns nExitCode.
    int ExitInstance(int nExitCode);

    void ShowAboutBox();
    void ShowTipDialog();

    CMainFrame* MainWindow() const { return m_pMainWnd.get(); }
    // The live options: the window edits them, ExitInstance saves them.
    ConversionOptions& Options() { return m_options; }
    // Both set by InitInstance once this is the only instance.
    const std::string& GetAppDir() const { return m_strAppDir; }
    const std::string& GetSettingsPath() const { return m_strSettingsPath; }

private:
    // The start-up steps of InitInstance, in order. BecomeOnlyInstance is false when another
    // instance runs.
    bool BecomeOnlyInstance(const QString& strInstanceName, const QStringList& arrPaths);
    void PrepareInterface(const SStartArguments& args);
    void LoadOptions(const SAppPlaces& places);
    void StartHelpers();
    void CreateMainWindow();
    void ShowMainWindow();
    void OpenStartPaths(const QStringList& arrPaths);
    void OfferStartupTip();
    void ReportEngineLimits();

    void ActivateMainWindow();
    void OnLaterStart(const QStringList& arrPaths);
    void QuitWhenRunEnded();

    std::string m_strAppDir;
    std::string m_strSettingsPath;
    ConversionOptions m_options;
    std::optional<int> m_optOptionsWidth; // from [Window]; nothing leaves the window's default
    SHelpLinks m_links;
    bool m_bShowSplash = true;
    std::unique_ptr<CSingleInstance> m_pInstance;
    CQtMessageBox m_qtMessages;
    IMessageBoxService& m_messages;
    CDesktopShell m_shell;
    CPanelDialogs m_dialogs{m_messages};
    std::string m_strLimitsProblem; // what is wrong with the [Engine] settings, if anything
    std::unique_ptr<CConverterLanes> m_pLanes;
    std::unique_ptr<CHelperFacts> m_pFacts; // a helper of its own, so a summary never waits for a run's file
    std::unique_ptr<CMainFrame> m_pMainWnd;
};

} // namespace quillon
