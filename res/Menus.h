// The main menu (resource 128), the file list's context menu (137) and the accelerator
// table, as data.
#pragma once

#include <QKeyCombination>

#include <span>
#include <vector>

namespace quillon {

struct SMenuItem {
    int nCommand; // 0 for a separator
    const char* szText;
};

struct SMenuPopup {
    const char* szTitle;
    std::span<const SMenuItem> items;
};

struct SAccelerator {
    QKeyCombination key;
    int nCommand;
};

std::span<const SMenuPopup> MainMenuPopups();
// Open File and Import Directory, then the Edit menu's items.
std::vector<SMenuItem> FileListContextMenu();
std::span<const SAccelerator> Accelerators();

} // namespace quillon
