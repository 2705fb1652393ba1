#include "ui/panel/ScrollFollow.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>

namespace quillon {

CScrollFollow::CScrollFollow(QAbstractItemView& view) : QObject(&view), m_view(view)
{
    // Only the user's own moves of the bar trigger actions; scrollTo sets its value.
    connect(m_view.verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { m_bUserScrolled = true; });
    m_view.viewport()->installEventFilter(this);
    m_view.verticalScrollBar()->installEventFilter(this);
}

void CScrollFollow::Follow(int nRow)
{
    if (!m_bUserScrolled) {
        m_view.scrollTo(m_view.model()->index(nRow, 0));
    }
}

bool CScrollFollow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Wheel) {
        m_bUserScrolled = true;
    }
    return QObject::eventFilter(pWatched, pEvent);
}

} // namespace quillon
