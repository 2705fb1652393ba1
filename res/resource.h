// Resource numbers of the program's icons. The SVG file that stands for each number is
// named by IconResourcePath (ui/panel/IconButton.h).
#pragma once

enum : int {
    IDI_OPEN_FILE = 155,
    IDI_IMPORT_DIRECTORY = 156,
    IDI_REMOVE_SELECTED = 157,
    IDI_CLEAR_ALL_SELECTED = 158,
    IDI_STOP_CONVERT = 161,
    IDI_START_CONVERT = 162,
};
