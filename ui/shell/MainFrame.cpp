/*
 * Builds the main window from the application's context: a splitter with the file list's view on
 * the left and the options view on the right, then the menu bar and the accelerators from the
 * command table. Every menu item and accelerator goes through ExecuteCommand. It asks the panel's
 * rules first, then runs the handler from the panel's table or from the window's own table,
 * whichever the command names. Closing aborts the panel's run and emits closed, so the application
 * can quit once that run has ended.
 */
#include "ui/shell/MainFrame.h"

#include "ui/CommandTable.h"
#include "ui/kit/NativePath.h"
#include "ui/kit/ShellService.h"
#include "ui/kit/Theme.h"
#include "ui/shell/PaneSplitter.h"
#include "ui/shell/SplashScreen.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

namespace quillon {

CMainFrame::CMainFrame(const SFrameContext& context, QWidget* pParent)
    : QMainWindow(pParent), m_context(context)
{
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // The menu bar takes the window's ground from it.
    FollowThemeColor(*this);
    setAutoFillBackground(true);

    // The views are created without a parent; SetPanes adds them to the splitter, which owns them
    // from then on.
    m_pSplitter = new CPaneSplitter(this);
    m_pLeftView = new CLeftView(context.services, context.options, context.engine);
    m_pRightView = new CRightView(context.options, context.services.dialogs);
    m_pSplitter->SetPanes(m_pLeftView, m_pRightView);
    Panel().SetReadOptionsFn([this] { m_pRightView->ReadOptionsFromTree(); });
    // While all pages are converted, a clicked document's page count becomes the End Page.
    Panel().SetSummaryPagesFn([this](int nPages) {
        if (m_pRightView->IsAllPagesChosen()) {
            m_pRightView->SetEndPageText(QString::number(nPages));
        }
    });
    setCentralWidget(m_pSplitter);

    BindCommands();
    BuildMenuBar();
    BuildAccelerators();
    // Last, so the splash only appears once the window, its panes and its menus exist; it shows
    // only if start-up enabled it.
    CSplashScreen::ShowSplash(this);
}

void CMainFrame::BindCommands()
{
    m_handlers.Bind(ID_HELP_MANUAL, [this] { OnHelpManual(); });
    m_handlers.Bind(ID_HELP_TIP_OF_THE_DAY, [this] { OnHelpTipOfTheDay(); });
    m_handlers.Bind(ID_HELP_TELL_FRIEND, [this] { OnHelpTellFriend(); });
    m_handlers.Bind(ID_HELP_CHECK_VERSION, [this] { OnHelpCheckVersion(); });
    m_handlers.Bind(ID_HELP_VISIT_WEBSITE, [this] { OnHelpVisitWebsite(); });
    m_handlers.Bind(ID_APP_ABOUT, [this] { OnAppAbout(); });
    m_handlers.Bind(ID_APP_EXIT, [this] { OnAppExit(); });
}

void CMainFrame::BuildMenuBar()
{
    QMenuBar* pMenuBar = menuBar();
    for (const SPopup& popup : MainMenuPopups()) {
        QMenu* pMenu = pMenuBar->addMenu(QString::fromLatin1(popup.szTitle));
        // The text after the tab is only a label: the accelerators are separate actions.
        AddMainMenuItems(*pMenu, popup.ePopup);
        // Each item carries its command number in its data, so one connection serves every item of
        // the popup.
        connect(pMenu, &QMenu::triggered, this,
                [this](QAction* pAction) { ExecuteCommand(pAction->data().toInt()); });
        // Enabling is refreshed from the panel's current command state each time the popup opens,
        // so no item shows a stale state.
        connect(pMenu, &QMenu::aboutToShow, this,
                [this, pMenu] { EnableMenuItems(*pMenu, Panel().CommandState()); });
    }
}

void CMainFrame::BuildAccelerators()
{
    for (const SCommand& command : Commands()) {
        if (!IsAccelerator(command)) {
            continue;
        }
        auto* pAction = new QAction(this);
        pAction->setShortcut(QKeySequence(command.key));
        // Window context: the keys work anywhere inside the main window and its panes, but not
        // while another top-level window, such as a dialog, is active.
        pAction->setShortcutContext(Qt::WindowShortcut);
        pAction->setData(command.nCommand);
        connect(pAction, &QAction::triggered, this,
                [this, nCommand = command.nCommand] { OnAccelerator(nCommand); });
        addAction(pAction);
    }
}

int CMainFrame::GetOptionsWidth() const
{
    return m_pSplitter->GetSideWidth();
}

void CMainFrame::SetOptionsWidth(int nWidth)
{
    m_pSplitter->SetSideWidth(nWidth);
}

bool CMainFrame::IsCommandEnabled(int nCommand) const
{
    return m_pLeftView->Panel().IsCommandEnabled(nCommand);
}

bool CMainFrame::ExecuteCommand(int nCommand)
{
    if (!IsCommandEnabled(nCommand)) {
        return false;
    }
    // Relies on IsCommandEnabled being false for an unknown number, so FindCommand finds a command
    // here.
    const bool bPanel = FindCommand(nCommand)->eTarget == ECommandTarget::Panel;
    return (bPanel ? Panel().Handlers() : m_handlers).Run(nCommand);
}

void CMainFrame::OnAccelerator(int nCommand)
{
    // Checked here rather than in ExecuteCommand, so menu items stay usable during a run wherever
    // their rules allow it.
    if (!Panel().IsRunActive()) {
        ExecuteCommand(nCommand);
    }
}

void CMainFrame::OnHelpManual()
{
    const QString strManual = FromNativePath(m_context.strAppDir + "manual.html");
    if (!m_context.services.shell.Open(strManual)) {
        ReportNotOpened(m_context.services.messages, strManual);
    }
}

void CMainFrame::OnHelpTipOfTheDay()
{
    m_context.fnShowTipDialog();
}

void CMainFrame::OnHelpTellFriend()
{
    OpenHelpLink(TellFriendUrl(m_context.links));
}

void CMainFrame::OnHelpCheckVersion()
{
    OpenHelpLink(m_context.links.strProductPage);
}

void CMainFrame::OnHelpVisitWebsite()
{
    OpenHelpLink(m_context.links.strHomePage);
}

void CMainFrame::OnAppAbout()
{
    m_context.fnShowAboutBox();
}

void CMainFrame::OnAppExit()
{
    close();
}

void CMainFrame::OpenHelpLink(const std::string& url)
{
    const QString strUrl = QString::fromStdString(url);
    if (!m_context.services.shell.OpenUrl(strUrl)) {
        ReportNotOpened(m_context.services.messages, strUrl);
    }
}

void CMainFrame::closeEvent(QCloseEvent* pEvent)
{
    // Never refused: the run is told to stop and the file in work is ended at once.
    Panel().AbortForClose();
    // The close goes through even while a run is still ending; the receiver of closed waits for
    // the run before the program quits.
    pEvent->accept();
    emit closed();
}

} // namespace quillon
