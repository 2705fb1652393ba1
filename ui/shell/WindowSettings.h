// The section [Window] of Settings.ini: the main window's layout kept between starts, read at
// start and written at exit together with the options.
#pragma once

#include "platform/IniFile.h"

#include <optional>

namespace quillon {

// The options pane's width in pixels (0: collapsed) from the key "Options Width", when it holds a
// plain whole number up to 16384; nothing when the key is missing or holds anything else, so that
// the window keeps its default.
std::optional<int> LoadOptionsWidth(const CIniFile& settings);

// The value that stores nWidth under that key.
SIniValue OptionsWidthValue(int nWidth);

} // namespace quillon
