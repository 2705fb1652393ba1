// CScrollFollow: keeps the row of the file in work in sight during a run, until the user scrolls
// the list during that run, with the vertical scroll bar or the wheel; the view's own scrolling
// does not count. GUI thread only.
#pragma once

#include <QObject>

class QAbstractItemView;

namespace quillon {

class CScrollFollow : public QObject {
    Q_OBJECT

public:
    explicit CScrollFollow(QAbstractItemView& view);

    // A run begins: the list follows again.
    void Restart() { m_bUserScrolled = false; }
    // Scrolls nRow into view, unless the user has scrolled during this run.
    void Follow(int nRow);

private:
    QAbstractItemView& m_view;
    bool m_bUserScrolled = false;
};

} // namespace quillon
