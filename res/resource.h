// Resource and command numbers. The SVG file that stands for a picture number is named by
// ResourcePath (res/ResourcePaths.h).
#pragma once

// The pictures: every number here has its SVG in ResourcePaths.cpp, which does not build
// without it.
enum EPicture : int {
    // The file list's and the panel's.
    IDB_HEADER_CHECKS = 132, // three 16 x 13 header check-box images, magenta transparent
    IDI_OPEN_FILE = 155,
    IDI_IMPORT_DIRECTORY = 156,
    IDI_REMOVE_SELECTED = 157,
    IDI_CLEAR_ALL_SELECTED = 158,
    IDI_STOP_CONVERT = 161,
    IDI_START_CONVERT = 162,
    // The splash screen's, the tip of the day's and the About box's, and the program's icon.
    IDB_LIGHT_BULB = 102, // 40 x 53
    IDR_MAINFRAME = 128,  // the program's icon, square
    IDB_SPLASH = 136,     // 378 x 207
    IDB_PRODUCT = 166,    // 300 x 88
};

// Commands: menus, accelerators, buttons and the panel's keys share these numbers.
enum ECommandId : int {
    ID_FILE_OPEN_FILES = 32770,
    ID_FILE_IMPORT_DIRECTORY = 32771,
    ID_EDIT_OPEN_FILE_DIRECTORY = 32773,
    ID_EDIT_OPEN_WITH_APP = 32774,
    ID_EDIT_REMOVE_ALL = 32775,
    ID_EDIT_REMOVE_SELECTED = 32776,
    ID_EDIT_SELECT_CURRENT = 32777,
    ID_EDIT_CLEAR_SELECTED = 32778,
    ID_EDIT_INVERT_SELECT = 32779,
    ID_CONVERT_START = 32781,
    ID_CONVERT_STOP = 32782,
    ID_EDIT_TICK_FAILED = 32783,
    ID_EDIT_SAVE_RUN_REPORT = 32784,
    ID_HELP_MANUAL = 32861,
    ID_HELP_TIP_OF_THE_DAY = 32862,
    ID_HELP_TELL_FRIEND = 32865,
    ID_HELP_CHECK_VERSION = 32866,
    ID_HELP_VISIT_WEBSITE = 32867,
    ID_EDIT_SELECT_ALL = 57642,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
};

// The summary pane's context menu.
enum : int {
    ID_SUMMARY_COPY = 1103,
    ID_SUMMARY_SELECT_ALL = 1106,
};
