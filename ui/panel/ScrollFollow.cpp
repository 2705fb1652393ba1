#include "ui/panel/ScrollFollow.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace quillon {

CScrollFollow::CScrollFollow(QAbstractItemView& view) : m_view(view)
{
    // The bar triggers actions for the user's clicks, drags, keys and wheel turns, the wheel's
    // over the list too; scrollTo only sets its value.
    connect(m_view.verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { m_bUserScrolled = true; });
}

void CScrollFollow::Follow(int nRow)
{
    if (!m_bUserScrolled) {
        m_view.scrollTo(m_view.model()->index(nRow, 0));
    }
}

} // namespace quillon
