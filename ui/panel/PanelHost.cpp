#include "ui/panel/PanelHost.h"

#include "ui/kit/MessageBoxService.h"
#include "ui/kit/NativePath.h"
#include "ui/kit/ShellService.h"
#include "ui/panel/ConvertPanel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QThread>

#include <algorithm>

namespace quillon {

CPanelHost::CPanelHost(CConvertPanel& panel, IMessageBoxService& messages, IShellService& shell)
    : m_panel(panel), m_messages(messages), m_shell(shell)
{
}

void CPanelHost::OnGuiThread(const std::function<void()>& fn)
{
    if (m_bWindowGone) {
        return;
    }
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    // The GUI thread never joins a worker that may still call here, so this cannot deadlock.
    m_guiCall.Run([this, &fn] {
        if (!m_bWindowGone) {
            fn();
        }
    });
}

void CPanelHost::SetStatusText(const std::string& text)
{
    OnGuiThread([&] { m_panel.SetStatusText(FromNativePath(text)); });
}

void CPanelHost::EnableLockedButtons(bool bEnable)
{
    OnGuiThread([&] { m_panel.EnableLockedButtons(bEnable); });
}

void CPanelHost::SetConverting(bool bConverting)
{
    OnGuiThread([&] { m_panel.SetConverting(bConverting); });
}

void CPanelHost::ShowMessage(const std::string& pdfPath, const std::string& text,
                             std::optional<EReportOutcome> eOutcome)
{
    if (m_bWindowGone) {
        return;
    }
    // The box keeps its words; the path stands under them unless they name it already, and what the
    // file needs stands last.
    const QString strText = FromNativePath(text);
    const QString strPath = FromNativePath(pdfPath);
    QStringList arrInformative;
    if (!strText.contains(strPath)) {
        arrInformative.push_back(strPath);
    }
    if (eOutcome == EReportOutcome::NeedsPassword) {
        arrInformative.push_back(
            QStringLiteral("The file needs a password: give it as the User Password in the options."));
    }
    m_messages.Show(strText, EMessageButtons::Ok, EMessageIcon::Warning, arrInformative.join(u"\n\n"));
}

void CPanelHost::OpenOnDesktop(const std::string& target, EDesktopTarget eKind)
{
    OnGuiThread([&] {
        if (eKind == EDesktopTarget::Folder) {
            m_shell.ShowFolder(FromNativePath(target));
        } else {
            m_shell.Open(FromNativePath(target));
        }
    });
}

void CPanelHost::OnFileReported(int index, const SFileReport& report)
{
    OnGuiThread([&] { m_panel.ShowFileResult(index, report); });
}

void CPanelHost::OnFileProgress(int index, int nPage, int nPages)
{
    OnGuiThread([&] { m_panel.ShowFileProgress(index, nPage, nPages); });
}

void CPanelHost::WaitForWorker(const std::atomic<bool>& bEnded)
{
    while (!bEnded) {
        QEventLoop loop;
        m_arrWaits.push_back({&bEnded, &loop});
        // A wake posted before this test is still in the queue and ends the loop. Once the
        // application quits, its event loops return at once: wait for events directly then.
        if (!bEnded && loop.exec() < 0) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        m_arrWaits.erase(std::find_if(m_arrWaits.begin(), m_arrWaits.end(),
                                      [&loop](const SWait& wait) { return wait.pLoop == &loop; }));
    }
}

void CPanelHost::WakeFromWorker()
{
    QMetaObject::invokeMethod(this, "EndFinishedWaits", Qt::QueuedConnection);
}

void CPanelHost::EndFinishedWaits()
{
    for (const SWait& wait : m_arrWaits) {
        if (*wait.pEnded) {
            wait.pLoop->quit();
        }
    }
}

} // namespace quillon
