// The program's commands, one row each: the number, the menu texts, the key, the panel's
// button, the pane that serves it and the enabling rule. The main menu, the accelerators, the
// file list's context menu, the panel's buttons and the panel's keys are all built from it.
// The handlers are bound where the panes are made (CCommandHandlers).
#pragma once

#include "res/resource.h"

#include <QKeyCombination>
#include <QString>

#include <functional>
#include <span>
#include <utility>
#include <vector>

class QMenu;

namespace quillon {

// A popup of the main menu.
enum class EPopup { File, Edit, Help };

// What a command's key does.
enum class EKeyUse {
    None,
    Label,       // only named in the menu: the window system's own key
    Accelerator, // the main window's
    // The main window's, and taken before it by the panel's controls. The panel ignores other
    // modifiers than Ctrl: a key without Ctrl matches whether Ctrl is held or not.
    PanelKey,
    PanelKeyUnshifted, // the same, but left to the window while Shift is held
};

// The pane that serves a command: the conversion panel (the file list and the run) or the
// main window.
enum class ECommandTarget { Panel, Window };

// What the enabling rules look at.
struct SCommandState {
    bool bHasFiles;             // the file list has rows
    bool bConverting;           // a run converts
    bool bHasRunReport = false; // the last run told of a file
};

// A row names only what its command has.
struct SCommand {
    ECommandId nCommand;
    EPopup ePopup;
    bool bGroupStart = false;             // its menus put a separator before it, unless it comes first
    const char* szText;                   // in the menus, before the key
    const char* szMainMenuText = nullptr; // the main menu's when it differs from szText
    QKeyCombination key = {};
    EKeyUse eKeyUse = EKeyUse::None;
    int nIcon = 0;                   // the panel's button, 0 for none
    const char* szTooltip = nullptr; // the button's, before the key
    ECommandTarget eTarget = ECommandTarget::Panel;
    bool (*pfnRule)(const SCommandState&) = nullptr; // none: always enabled
};

// A pane's handlers, bound to its commands where the pane is made.
class CCommandHandlers {
public:
    void Bind(ECommandId nCommand, std::function<void()> fnHandler);
    // Runs the handler bound to nCommand; false when none is.
    bool Run(int nCommand) const;
    // The numbers bound, in binding order.
    std::vector<int> BoundCommands() const;

private:
    std::vector<std::pair<int, std::function<void()>>> m_arrHandlers;
};

struct SPopup {
    EPopup ePopup;
    const char* szTitle;
};

std::span<const SCommand> Commands();
std::span<const SPopup> MainMenuPopups();
// Null for a number that no command has.
const SCommand* FindCommand(int nCommand);

bool IsEnabled(const SCommand& command, const SCommandState& state);
// A run disables the buttons of the commands it rules out.
bool IsLockedByRun(const SCommand& command);
bool IsAccelerator(const SCommand& command);

// The panel's command for a key press, or null. A key with Ctrl wins over the same key without.
const SCommand* FindPanelKey(QKeyCombination press);

// The command's key as the menus show it: "Ctrl+O".
QString KeyText(const SCommand& command);
// The button's tooltip: its text and the key in brackets.
QString ButtonTooltip(const SCommand& command);
// Appends a popup's items of the main menu, each action carrying its command number as data.
void AddMainMenuItems(QMenu& menu, EPopup ePopup);
// Appends the file list's context menu: the panel's commands, with their own texts.
void AddContextMenuItems(QMenu& menu);
// Enables and greys a menu's items by their rules.
void EnableMenuItems(QMenu& menu, const SCommandState& state);

} // namespace quillon
