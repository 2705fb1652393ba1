#include "ui/shell/MainFrame.h"

#include "res/Menus.h"
#include "res/resource.h"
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
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeColor());
    setPalette(palette);
    setAutoFillBackground(true);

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

    BuildCommandTable();
    BuildMenuBar();
    BuildAccelerators();
    CSplashScreen::ShowSplash(this);
}

void CMainFrame::BuildCommandTable()
{
    CConvertPanel& panel = Panel();
    // The file list's and the run's commands are the panel's, as its context menu lists them.
    for (const SMenuItem& item : FileListContextMenu()) {
        if (item.nCommand == 0) {
            continue;
        }
        m_commands.Add(
            item.nCommand, [&panel, nCommand = item.nCommand] { panel.RunCommand(nCommand); },
            [&panel, nCommand = item.nCommand] { return panel.IsCommandEnabled(nCommand); });
    }
    m_commands.Add(ID_HELP_MANUAL, [this] { OnHelpManual(); });
    m_commands.Add(ID_HELP_TIP_OF_THE_DAY, [this] { m_context.fnShowTipDialog(); });
    m_commands.Add(ID_HELP_TELL_FRIEND, [this] { OnHelpTellFriend(); });
    m_commands.Add(ID_HELP_CHECK_VERSION, [this] { OnHelpCheckVersion(); });
    m_commands.Add(ID_HELP_VISIT_WEBSITE, [this] { OnHelpVisitWebsite(); });
    m_commands.Add(ID_APP_ABOUT, [this] { m_context.fnShowAboutBox(); });
    m_commands.Add(ID_APP_EXIT, [this] { close(); });
}

void CMainFrame::BuildMenuBar()
{
    QMenuBar* pMenuBar = menuBar();
    pMenuBar->setStyleSheet(QStringLiteral("QMenuBar { background-color: %1; }").arg(ThemeColor().name()));
    for (const SMenuPopup& popup : MainMenuPopups()) {
        QMenu* pMenu = pMenuBar->addMenu(QString::fromLatin1(popup.szTitle));
        for (const SMenuItem& item : popup.items) {
            if (item.nCommand == 0) {
                pMenu->addSeparator();
                continue;
            }
            // The text after the tab is only a label: the accelerators are separate actions.
            QAction* pAction = pMenu->addAction(QString::fromLatin1(item.szText));
            pAction->setData(item.nCommand);
            connect(pAction, &QAction::triggered, this,
                    [this, nCommand = item.nCommand] { ExecuteCommand(nCommand); });
        }
        connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] {
            for (QAction* pAction : pMenu->actions()) {
                if (!pAction->isSeparator()) {
                    pAction->setEnabled(m_commands.IsEnabled(pAction->data().toInt()));
                }
            }
        });
    }
}

void CMainFrame::BuildAccelerators()
{
    for (const SAccelerator& accelerator : Accelerators()) {
        auto* pAction = new QAction(this);
        pAction->setShortcut(QKeySequence(accelerator.key));
        pAction->setShortcutContext(Qt::WindowShortcut);
        pAction->setData(accelerator.nCommand);
        connect(pAction, &QAction::triggered, this,
                [this, nCommand = accelerator.nCommand] { OnAccelerator(nCommand); });
        addAction(pAction);
    }
}

bool CMainFrame::ExecuteCommand(int nCommand)
{
    return m_commands.Execute(nCommand);
}

void CMainFrame::OnAccelerator(int nCommand)
{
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
    pEvent->accept();
    emit closed();
}

} // namespace quillon
