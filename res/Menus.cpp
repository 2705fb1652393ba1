/*
 * Holds the main menu, the file list's context menu and the accelerator table as constant data.
 * Each item pairs a command number from resource.h with its text: a zero command with null text is
 * a separator, '&' marks the mnemonic, and the part after '\t' only shows the shortcut.
 * kAccelerators binds the keys separately, so a changed shortcut must be changed in both places.
 * MainMenuPopups and Accelerators return spans over static arrays, which stay valid for the whole
 * run; FileListContextMenu builds a new vector on each call.
 */
#include "res/Menus.h"

#include "res/resource.h"

#include <array>

namespace quillon {

namespace {

// Each array's size must match its item count: fewer initialisers would leave trailing {0,
// nullptr} items, which read as separators, and more would not compile.
constexpr std::array<SMenuItem, 4> kFileMenu{{
    {ID_FILE_OPEN_FILES, "&Open File...\tCtrl+O"},
    {ID_FILE_IMPORT_DIRECTORY, "Import &Directory...\tCtrl+D"},
    {0, nullptr},
    {ID_APP_EXIT, "E&xit\tAlt+F4"},
}};

constexpr std::array<SMenuItem, 13> kEditMenu{{
    {ID_EDIT_OPEN_FILE_DIRECTORY, "Open File Directory\tCtrl+E"},
    {ID_EDIT_OPEN_WITH_APP, "Open with Associated App\tCtrl+W"},
    {0, nullptr},
    {ID_EDIT_REMOVE_SELECTED, "Remove Selected\tDel"},
    {ID_EDIT_REMOVE_ALL, "Remove All\tCtrl+Del"},
    {0, nullptr},
    {ID_EDIT_SELECT_CURRENT, "Select Current Item\tSpace"},
    {ID_EDIT_SELECT_ALL, "Select All Items\tCtrl+A"},
    {ID_EDIT_CLEAR_SELECTED, "Clear All Selected\tCtrl+X"},
    {ID_EDIT_INVERT_SELECT, "Invert Select\tCtrl+I"},
    {0, nullptr},
    {ID_CONVERT_START, "Start Convert\tF5"},
    {ID_CONVERT_STOP, "Stop Convert\tShift+F5"},
}};

constexpr std::array<SMenuItem, 8> kHelpMenu{{
    {ID_HELP_MANUAL, "&Manual\tF1"},
    {ID_HELP_TIP_OF_THE_DAY, "&Show Tip of the Day..."},
    {0, nullptr},
    {ID_HELP_TELL_FRIEND, "&Tell to Friend via E-mail..."},
    {ID_HELP_CHECK_VERSION, "&Check New Version..."},
    {ID_HELP_VISIT_WEBSITE, "&Visit the Brackwater Website..."},
    {0, nullptr},
    {ID_APP_ABOUT, "&About Quillon..."},
}};

// Each popup's span views a whole item array above, and MainMenuPopups returns the popups in this
// order.
const std::array<SMenuPopup, 3> kPopups{{
    {"&File", kFileMenu},
    {"&Edit", kEditMenu},
    {"&Help", kHelpMenu},
}};

// The letters go with Ctrl; F1 opens the manual, as its menu item says.
constexpr std::array<SAccelerator, 13> kAccelerators{{
    {Qt::CTRL | Qt::Key_A, ID_EDIT_SELECT_ALL},
    {Qt::CTRL | Qt::Key_D, ID_FILE_IMPORT_DIRECTORY},
    {Qt::CTRL | Qt::Key_E, ID_EDIT_OPEN_FILE_DIRECTORY},
    {Qt::CTRL | Qt::Key_I, ID_EDIT_INVERT_SELECT},
    {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN_FILES},
    {Qt::CTRL | Qt::Key_W, ID_EDIT_OPEN_WITH_APP},
    {Qt::CTRL | Qt::Key_X, ID_EDIT_CLEAR_SELECTED},
    {QKeyCombination(Qt::Key_Delete), ID_EDIT_REMOVE_SELECTED},
    {Qt::CTRL | Qt::Key_Delete, ID_EDIT_REMOVE_ALL},
    {QKeyCombination(Qt::Key_F5), ID_CONVERT_START},
    {Qt::SHIFT | Qt::Key_F5, ID_CONVERT_STOP},
    {QKeyCombination(Qt::Key_Space), ID_EDIT_SELECT_CURRENT},
    {QKeyCombination(Qt::Key_F1), ID_HELP_MANUAL},
}};

} // namespace

std::span<const SMenuPopup> MainMenuPopups()
{
    return kPopups;
}

std::vector<SMenuItem> FileListContextMenu()
{
    // The first two entries repeat the File menu's commands with shorter texts that have no
    // mnemonic or ellipsis. The third separates them from the Edit items.
    std::vector<SMenuItem> arrItems = {
        {ID_FILE_OPEN_FILES, "Open File\tCtrl+O"},
        {ID_FILE_IMPORT_DIRECTORY, "Import Directory\tCtrl+D"},
        {0, nullptr},
    };
    // The Edit items are copied at each call, so the context menu follows any change to kEditMenu.
    // The texts stay pointers to the same string literals.
    arrItems.insert(arrItems.end(), kEditMenu.begin(), kEditMenu.end());
    return arrItems;
}

// Keys without a modifier, such as Delete, Space, F1 and F5, are entered as a plain
// QKeyCombination.
std::span<const SAccelerator> Accelerators()
{
    return kAccelerators;
}

} // namespace quillon
