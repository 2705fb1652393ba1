// The SVG files of the Qt resource file that stand for the icon and bitmap numbers of
// resource.h.
#pragma once

#include <QString>

namespace quillon {

// The Qt resource path (":/...") of the SVG for an icon or bitmap number; empty for any other
// number. The resource file is registered on the first call.
QString ResourcePath(int nId);

} // namespace quillon
