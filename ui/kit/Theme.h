// The program's light blue: the ground of the main window, its menu bar and splitter bar,
// the conversion panel, the colour labels and the About box.
#pragma once

#include <QColor>

namespace quillon {

inline QColor ThemeColor()
{
    return QColor(207, 234, 254);
}

} // namespace quillon
