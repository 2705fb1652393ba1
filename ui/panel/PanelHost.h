// The conversion panel as the front end of a run: what the worker asks for is carried out
// on the GUI thread while the worker waits, and the panel's thread keeps serving events
// until the worker has ended.
#pragma once

#include "engine/run/ConvertHost.h"
#include "ui/kit/BlockingCall.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <vector>

class QEventLoop;

namespace quillon {

class CConvertPanel;
class IMessageBoxService;
class IShellService;

class CPanelHost : public QObject, public IConvertHost {
    Q_OBJECT

public:
    CPanelHost(CConvertPanel& panel, IMessageBoxService& messages, IShellService& shell);

    void SetStatusText(const std::string& text) override;
    void EnableLockedButtons(bool bEnable) override;
    void SetConverting(bool bConverting) override;
    // A box with an OK button and the warning icon, the file's path under the text unless it names it.
    void ShowMessage(const std::string& pdfPath, const std::string& text,
                     std::optional<EReportOutcome> eOutcome) override;
    void OpenOnDesktop(const std::string& target, EDesktopTarget eKind) override;
    void OnFileReported(int index, const SFileReport& report) override;
    void OnFileProgress(int index, int nPage, int nPages) override;
    void WaitForWorker(const std::atomic<bool>& bEnded) override;
    void WakeFromWorker() override;

    // The window has gone: from now on the worker's calls change and show nothing. Any thread.
    void SetWindowGone() { m_bWindowGone = true; }

private:
    struct SWait {
        const std::atomic<bool>* pEnded;
        QEventLoop* pLoop;
    };

    // Runs fn on the GUI thread and returns when it is done; nothing once the window has gone.
    void OnGuiThread(const std::function<void()>& fn);
    // Called by name, so that Qt holds no object of ours that the worker and the GUI thread share.
    Q_INVOKABLE void EndFinishedWaits();

    CConvertPanel& m_panel;
    IMessageBoxService& m_messages;
    IShellService& m_shell;
    std::atomic<bool> m_bWindowGone{false};
    CBlockingCall m_guiCall;
    std::vector<SWait> m_arrWaits; // GUI thread only; nested when a Start waits for a stopped worker
};

} // namespace quillon
