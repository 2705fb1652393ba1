// The pictures of the splash screen, the tip of the day and the About box, and the program's
// icon, drawn from the SVG files of the resource file. GUI thread only.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace quillon {

// The picture at the size its SVG file gives, or scaled to fit szBox with its proportions
// kept; drawn for the screen's pixel density. Null when the number or its file is unknown.
QPixmap LoadPicture(int nPictureId, const QSize& szBox = QSize());

// The program's icon for its windows.
QIcon ProgramIcon();

} // namespace quillon
