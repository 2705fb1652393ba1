// CMainFrame: the program's one top-level window. The menu bar and the accelerators (both
// from the command table), the two panes (the file list's panel takes the width the window
// gains; the options keep theirs), the Help commands, and closing, which stops a run.
#pragma once

#include "ui/CommandTable.h"
#include "ui/options/RightView.h"
#include "ui/panel/LeftView.h"
#include "ui/shell/HelpLinks.h"

#include <QMainWindow>

#include <functional>
#include <string>

namespace quillon {

class CPaneSplitter;

// What the main window needs from the application.
struct SFrameContext {
    SUiServices services;
    ConversionOptions& options;
    SRunEngine engine;
    std::string strAppDir; // ends in '/'
    SHelpLinks links;
    std::function<void()> fnShowTipDialog;
    std::function<void()> fnShowAboutBox;
};

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 640;
    static constexpr int kMinimumHeight = 565;
    // The size the program starts with, where the screen has room.
    static constexpr int kStartWidth = 960;
    static constexpr int kStartHeight = 680;

    explicit CMainFrame(const SFrameContext& context, QWidget* pParent = nullptr);

    CConvertPanel& Panel() { return m_pLeftView->Panel(); }
    CPaneSplitter& Splitter() { return *m_pSplitter; }
    CRightView& RightView() { return *m_pRightView; }
    // The width of the options pane, kept between starts; 0 while it is collapsed. Until it is
    // set, the pane starts as wide as its option names and values need.
    int GetOptionsWidth() const;
    void SetOptionsWidth(int nWidth);
    // The handlers of the commands the window serves itself.
    const CCommandHandlers& Handlers() const { return m_handlers; }
    // The rules look at the panel; false for a number that no command has.
    bool IsCommandEnabled(int nCommand) const;
    // A command from a menu item or an accelerator: run only if its rule enables it now.
    // Returns whether it ran: false also for a command that its pane has not bound.
    bool ExecuteCommand(int nCommand);
    // Accelerators rest while a run is active.
    void OnAccelerator(int nCommand);

    // The commands the window serves itself.
    void OnHelpManual();
    void OnHelpTipOfTheDay();
    void OnHelpTellFriend();
    void OnHelpCheckVersion();
    void OnHelpVisitWebsite();
    void OnAppAbout();
    void OnAppExit();

signals:
    // The window has closed; a run it stopped may still be ending.
    void closed();

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void BindCommands();
    void BuildMenuBar();
    void BuildAccelerators();
    // Opens a web or mail link of the Help menu; says so when the desktop cannot.
    void OpenHelpLink(const std::string& url);

    SFrameContext m_context;
    CCommandHandlers m_handlers;
    CPaneSplitter* m_pSplitter = nullptr; // the window's central widget
    CLeftView* m_pLeftView = nullptr;
    CRightView* m_pRightView = nullptr;
};

} // namespace quillon
