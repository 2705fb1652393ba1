// CStatusArea: the status line right of Start and Stop. The run's status text, as the run words
// it; during a run a bar of its progress in pages beside it, and after a run its closing counts.
// GUI thread only.
#pragma once

#include "ui/panel/ColorLabel.h"
#include "ui/panel/RunProgress.h"

#include <QProgressBar>
#include <QWidget>

#include <cstddef>

namespace quillon {

class CStatusArea : public QWidget {
    Q_OBJECT

public:
    explicit CStatusArea(QWidget* pParent = nullptr);

    // The run's status text.
    CColorLabel& Label() { return m_wndText; }
    // A new status text; the last run's counts go with the words they stood beside.
    void SetText(const QString& strText);
    QProgressBar& ProgressBar() { return m_wndProgress; }
    // Its text is the closing line, cut with an ellipsis where it has no room; its tooltip is whole.
    CColorLabel& Totals() { return m_wndTotals; }

    // A run of nFiles files begins its work: the bar shows, at nothing done, when there are files.
    void StartRun(std::size_t nFiles);
    // As CRunProgress tells them, during the run.
    void OnPages(int index, int nDone, int nPages);
    void OnFileDone(int index, int nPages);
    // The run has ended: the bar goes and strTotals, the closing line, shows beside the status
    // text until the next run; an empty strTotals shows nothing there.
    void EndRun(const QString& strTotals);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void ShowProgress();
    void ShowTotals();

    CColorLabel m_wndText{this};
    QProgressBar m_wndProgress{this};
    CColorLabel m_wndTotals{this};
    CRunProgress m_progress;
    QString m_strTotals;
};

} // namespace quillon
