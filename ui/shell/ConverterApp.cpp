#include "ui/shell/ConverterApp.h"

#include "engine/protocol/EngineLimits.h"
#include "engine/run/RunRules.h"
#include "generated/Version.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/SettingsLocation.h"
#include "ui/kit/NativePath.h"
#include "ui/shell/AboutDialog.h"
#include "ui/shell/ShellPictures.h"
#include "ui/shell/SplashScreen.h"
#include "ui/shell/TipOfDayDialog.h"
#include "ui/shell/WindowSettings.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace quillon {

namespace {

const QString kCaption = QString::fromLatin1(kProductTitle);

} // namespace

CConverterApp::CConverterApp() : m_messages(m_qtMessages) {}

CConverterApp::CConverterApp(IMessageBoxService& messages) : m_messages(messages) {}

CConverterApp::~CConverterApp() = default;

bool CConverterApp::InitInstance(const SStartArguments& args)
{
    return InitInstance(args, {GetExecutableDir(), GetSettingsDir(), QString()});
}

bool CConverterApp::InitInstance(const QStringList& arrArguments, const SAppPlaces& places)
{
    return InitInstance(ReadStartArguments(arrArguments), places);
}

bool CConverterApp::InitInstance(const SStartArguments& args, const SAppPlaces& places)
{
    if (!BecomeOnlyInstance(places.strInstanceName, args.arrPaths)) {
        return false;
    }
    PrepareInterface(args);
    LoadOptions(places);
    StartHelpers();
    CreateMainWindow();
    ShowMainWindow();
    OpenStartPaths(args.arrPaths);
    ReportEngineLimits();
    OfferStartupTip();
    return true;
}

// Another instance that starts later hands its paths to this one and asks it to show itself.
bool CConverterApp::BecomeOnlyInstance(const QString& strInstanceName, const QStringList& arrPaths)
{
    m_pInstance = std::make_unique<CSingleInstance>(strInstanceName);
    if (!m_pInstance->TryBecomePrimary(arrPaths)) {
        return false;
    }
    // Queued: a folder's walk serves events, which should not happen inside the socket's signal.
    connect(m_pInstance.get(), &CSingleInstance::activationRequested, this, &CConverterApp::OnLaterStart,
            Qt::QueuedConnection);
    return true;
}

void CConverterApp::PrepareInterface(const SStartArguments& args)
{
    m_bShowSplash = args.bShowSplash;
    CSplashScreen::EnableSplash(m_bShowSplash);
    QApplication::setWindowIcon(ProgramIcon());
}

void CConverterApp::LoadOptions(const SAppPlaces& places)
{
    m_strAppDir = places.strAppDir;
    m_strSettingsPath = places.strSettingsDir + "Settings.ini";
    const CIniFile settings(m_strSettingsPath);
    LoadSettings(m_options, settings);
    m_optOptionsWidth = LoadOptionsWidth(settings);
    m_links = LoadHelpLinks(settings);
}

void CConverterApp::StartHelpers()
{
    const std::string enginePath = m_strAppDir + "quillon-engine";
    const SEngineLimits limits = LoadEngineLimits(CIniFile(m_strSettingsPath), &m_strLimitsProblem);
    m_pLanes = std::make_unique<CConverterLanes>(
        [enginePath, limits] { return std::make_unique<CHelperConverter>(enginePath, limits); },
        kMaxParallelConversions);
    m_pFacts = std::make_unique<CHelperFacts>(enginePath, limits);
}

void CConverterApp::CreateMainWindow()
{
    SFrameContext context{
        {m_messages, m_shell, m_dialogs},
        m_options,
        {*m_pLanes, [this](const std::string& path) { return m_pFacts->Read(path); }},
        m_strAppDir,
        m_links,
        [this] { ShowTipDialog(); },
        [this] { ShowAboutBox(); },
    };
    m_pMainWnd = std::make_unique<CMainFrame>(context);
    m_pMainWnd->setWindowTitle(kCaption);
    if (m_optOptionsWidth) {
        m_pMainWnd->SetOptionsWidth(*m_optOptionsWidth);
    }
    m_qtMessages.SetParent(m_pMainWnd.get());
    connect(m_pMainWnd.get(), &CMainFrame::closed, this, &CConverterApp::QuitWhenRunEnded);
    connect(&m_pMainWnd->Panel(), &CConvertPanel::runEnded, this, [this] {
        if (!m_pMainWnd->isVisible()) {
            QuitWhenRunEnded();
        }
    });
}

void CConverterApp::ShowMainWindow()
{
    if (const QScreen* pScreen = m_pMainWnd->screen()) {
        // Room for both panes at start, within the screen.
        const QSize szStart(CMainFrame::kStartWidth, CMainFrame::kStartHeight);
        m_pMainWnd->resize(szStart.boundedTo(pScreen->availableGeometry().size()));
    }
    m_pMainWnd->show();
    if (const QScreen* pScreen = m_pMainWnd->screen()) {
        QRect rcFrame = m_pMainWnd->frameGeometry();
        rcFrame.moveCenter(pScreen->availableGeometry().center());
        m_pMainWnd->move(rcFrame.topLeft());
    }
}

// Once the event loop runs, so that closing the window during a folder's walk ends the program.
void CConverterApp::OpenStartPaths(const QStringList& arrPaths)
{
    if (!arrPaths.isEmpty()) {
        QTimer::singleShot(0, this, [this, arrPaths] { m_pMainWnd->Panel().OpenPaths(arrPaths); });
    }
}

// A value the helpers cannot work with is set aside for its default, and the user is told.
void CConverterApp::ReportEngineLimits()
{
    if (!m_strLimitsProblem.empty()) {
        m_messages.Show(QString::fromStdString(m_strLimitsProblem + "; the default is used."),
                        EMessageButtons::Ok, EMessageIcon::Warning, FromNativePath(m_strSettingsPath));
    }
}

void CConverterApp::OfferStartupTip()
{
    if (!m_bShowSplash) {
        return;
    }
    // The tip comes once the splash has gone, so that neither hides the other.
    const auto fnTip = [this] {
        ShowStartupTip(m_strAppDir, m_strSettingsPath, m_messages, m_pMainWnd.get());
    };
    if (CSplashScreen* pSplash = CSplashScreen::Current()) {
        connect(pSplash, &QObject::destroyed, this, fnTip, Qt::QueuedConnection);
    } else {
        QTimer::singleShot(0, this, fnTip);
    }
}

int CConverterApp::ExitInstance(int nExitCode)
{
    std::vector<SIniValue> arrWindow;
    if (m_pMainWnd) {
        arrWindow.push_back(OptionsWidthValue(m_pMainWnd->GetOptionsWidth()));
    }
    // The window goes first: its run has ended, and nothing may reach it from now on.
    m_pMainWnd.reset();
    SaveSettings(m_options, m_strSettingsPath, arrWindow);
    return nExitCode;
}

// The window has closed: the program ends once a run it stopped has let go of its file.
void CConverterApp::QuitWhenRunEnded()
{
    if (!m_pMainWnd->Panel().IsRunActive()) {
        QCoreApplication::quit();
    }
}

void CConverterApp::ActivateMainWindow()
{
    if (m_pMainWnd->isMinimized()) {
        m_pMainWnd->showNormal();
    }
    m_pMainWnd->raise();
    m_pMainWnd->activateWindow();
    // A dialog open over the window comes to the front with it.
    if (QWidget* pModal = QApplication::activeModalWidget()) {
        pModal->raise();
        pModal->activateWindow();
    }
}

void CConverterApp::OnLaterStart(const QStringList& arrPaths)
{
    ActivateMainWindow();
    if (!arrPaths.isEmpty()) {
        m_pMainWnd->Panel().OpenPaths(arrPaths);
    }
}

void CConverterApp::ShowAboutBox()
{
    CAboutDialog dlg(m_links, m_shell, m_messages, m_pMainWnd.get());
    dlg.exec();
}

void CConverterApp::ShowTipDialog()
{
    quillon::ShowTipDialog(m_strAppDir, m_strSettingsPath, m_messages, m_pMainWnd.get());
}

} // namespace quillon
