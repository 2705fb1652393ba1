#include "ui/shell/ConverterApp.h"

#include "engine/EngineLimits.h"
#include "platform/FileSystem.h"
#include "platform/SettingsLocation.h"

#include <QApplication>
#include <QScreen>

namespace quillon {

namespace {

const QString kCaption = QStringLiteral("Brackwater - Quillon 2.1");

} // namespace

bool ShouldShowSplash(const QStringList& arrArguments)
{
    for (const QString& strArgument : arrArguments) {
        if (strArgument.startsWith(u'-') || strArgument.startsWith(u'/')) {
            const QString strSwitch = strArgument.mid(1);
            if (strSwitch.compare(QStringLiteral("Embedding"), Qt::CaseInsensitive) == 0 ||
                strSwitch.compare(QStringLiteral("Automation"), Qt::CaseInsensitive) == 0) {
                return false;
            }
        }
    }
    return true;
}

CConverterApp::CConverterApp() = default;

CConverterApp::~CConverterApp() = default;

bool CConverterApp::InitInstance(const QStringList& arrArguments)
{
    if (!m_instance.TryBecomePrimary()) {
        return false;
    }
    connect(&m_instance, &CSingleInstance::activationRequested, this, &CConverterApp::ActivateMainWindow);
    m_bShowSplash = ShouldShowSplash(arrArguments);

    m_strAppDir = GetExecutableDir();
    m_strSettingsPath = GetSettingsDir() + "Settings.ini";
    LoadSettings(m_options, m_strSettingsPath);

    m_pConverter = std::make_unique<CHelperConverter>(m_strAppDir + "quillon-engine",
                                                      LoadEngineLimits(m_strSettingsPath));
    SFrameContext context{
        {m_messages, m_shell, m_dialogs},
        m_options,
        {*m_pConverter, [this] { m_pConverter->Abort(); },
         [this](const std::string& path) { return m_pFacts->Read(path); }},
        m_strAppDir,
        LoadHelpLinks(m_strSettingsPath),
        [this] { ShowTipDialog(); },
        [this] { ShowAboutBox(); },
    };
    m_pMainWnd = std::make_unique<CMainFrame>(context);
    m_pMainWnd->setWindowTitle(kCaption);
    connect(m_pMainWnd.get(), &CMainFrame::closed, this, &CConverterApp::QuitWhenRunEnded);
    connect(&m_pMainWnd->Panel(), &CConvertPanel::runEnded, this, [this] {
        if (!m_pMainWnd->isVisible()) {
            QuitWhenRunEnded();
        }
    });
    m_pMainWnd->show();
    if (const QScreen* pScreen = m_pMainWnd->screen()) {
        QRect rcFrame = m_pMainWnd->frameGeometry();
        rcFrame.moveCenter(pScreen->availableGeometry().center());
        m_pMainWnd->move(rcFrame.topLeft());
    }
    return true;
}

int CConverterApp::ExitInstance(int nExitCode)
{
    // The window goes first: its run has ended, and nothing may reach it from now on.
    m_pMainWnd.reset();
    SaveSettings(m_options, m_strSettingsPath);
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
    if (QWidget* pModal = QApplication::activeModalWidget()) {
        pModal->raise();
        pModal->activateWindow();
        return;
    }
    if (m_pMainWnd->isMinimized()) {
        m_pMainWnd->showNormal();
    }
    m_pMainWnd->raise();
    m_pMainWnd->activateWindow();
}

void CConverterApp::ShowAboutBox()
{
    m_messages.Show(kCaption, EMessageButtons::Ok, EMessageIcon::Information);
}

void CConverterApp::ShowTipDialog() {}

} // namespace quillon
