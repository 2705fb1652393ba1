#include "ui/panel/StatusArea.h"

#include "engine/run/Messages.h"
#include "engine/run/RunRules.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>

#include <algorithm>
#include <limits>

namespace quillon {

namespace {

constexpr int kSpacing = 8; // between the status text and what stands beside it

// The bar counts in int; a run beyond that many pages, which no real run reaches, fills it early.
int BarUnits(std::int64_t nUnits)
{
    return static_cast<int>(std::min<std::int64_t>(nUnits, std::numeric_limits<int>::max()));
}

} // namespace

CStatusArea::CStatusArea(QWidget* pParent) : QWidget(pParent)
{
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(kSpacing);
    pLayout->addWidget(&m_wndText);
    // The status text gives the run's file count and share; a second percentage would disagree.
    m_wndProgress.setTextVisible(false);
    pLayout->addWidget(&m_wndProgress, 1, Qt::AlignVCenter);
    pLayout->addWidget(&m_wndTotals, 1);
    m_wndText.setAlignment(Qt::AlignCenter);
    m_wndTotals.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The counts take the room left and end in an ellipsis where it is short.
    m_wndTotals.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_wndTotals.installEventFilter(this);
    m_wndProgress.hide();
    m_wndTotals.hide();
}

void CStatusArea::SetText(const QString& strText)
{
    m_wndText.setText(strText);
    m_wndTotals.hide();
}

void CStatusArea::StartRun(std::size_t nFiles)
{
    m_progress.Start(nFiles);
    m_wndTotals.hide();
    if (nFiles == 0) {
        return;
    }
    // The bar keeps its place as the file numbers grow.
    const int nCount = static_cast<int>(std::min<std::size_t>(nFiles, std::numeric_limits<int>::max()));
    const QFontMetrics metrics = m_wndText.fontMetrics();
    int nWidest = 0;
    for (const std::string& text :
         {ProgressText(nCount - 1, nCount), std::string(kStatusConverting), std::string(kStatusStopped)}) {
        nWidest = std::max(nWidest, metrics.horizontalAdvance(QString::fromStdString(text)));
    }
    m_wndText.setMinimumWidth(nWidest + 2 * m_wndText.margin());
    ShowProgress();
    m_wndProgress.show();
}

void CStatusArea::OnPages(int index, int nDone, int nPages)
{
    m_progress.OnPages(index, nDone, nPages);
    ShowProgress();
}

void CStatusArea::OnFileDone(int index, int nPages)
{
    m_progress.OnFileDone(index, nPages);
    ShowProgress();
}

void CStatusArea::EndRun(const QString& strTotals)
{
    m_wndProgress.hide();
    m_wndText.setMinimumWidth(0);
    m_strTotals = strTotals;
    m_wndTotals.setToolTip(strTotals);
    m_wndTotals.setVisible(!strTotals.isEmpty());
    ShowTotals();
}

bool CStatusArea::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == &m_wndTotals && pEvent->type() == QEvent::Resize) {
        ShowTotals();
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CStatusArea::ShowTotals()
{
    const int nRoom = m_wndTotals.contentsRect().width() - 2 * m_wndTotals.margin();
    m_wndTotals.setText(m_wndTotals.fontMetrics().elidedText(m_strTotals, Qt::ElideRight, nRoom));
}

void CStatusArea::ShowProgress()
{
    m_wndProgress.setRange(0, BarUnits(m_progress.Total()));
    m_wndProgress.setValue(BarUnits(m_progress.Done()));
}

} // namespace quillon
