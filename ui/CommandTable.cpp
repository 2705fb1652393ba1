/*
 * Holds the command table and the code that reads it. A static_assert checks the rows at compile
 * time. The helpers find rows by command number and judge each row's enabling rule against an
 * SCommandState. They also build menus whose actions carry the command number as data, and
 * EnableMenuItems maps each action back to its row through FindCommand. FindPanelKey picks the row
 * for a key the panel receives. CCommandHandlers pairs numbers with callbacks, and Run picks the
 * first callback bound to a number.
 */
#include "ui/CommandTable.h"

#include <QKeySequence>
#include <QMenu>

#include <algorithm>
#include <iterator>

namespace quillon {

namespace {

// The update rules: adding files waits for the end of a run, the current row's commands need
// a row, and the list's commands need both.
bool OnUpdateAddCommands(const SCommandState& state)
{
    // Only a run locks these out, so an empty list still allows Open File and Import Directory.
    return !state.bConverting;
}

bool OnUpdateItemCommands(const SCommandState& state)
{
    // Only rows count here, so these stay enabled during a run; Stop Convert uses this rule and so
    // remains available while converting.
    return state.bHasFiles;
}

bool OnUpdateListCommands(const SCommandState& state)
{
    return state.bHasFiles && !state.bConverting;
}

bool OnUpdateReportCommands(const SCommandState& state)
{
    // Saving a report needs a report from the last run and no run in progress.
    return state.bHasRunReport && !state.bConverting;
}

// In menu order: the File menu's, the Edit menu's, then the Help menu's. The file list's
// context menu lists the panel's commands in the same order.
constexpr SCommand kCommands[] = {
    {.nCommand = ID_FILE_OPEN_FILES,
     .ePopup = EPopup::File,
     .bGroupStart = true,
     .szText = "Open File",
     .szMainMenuText = "&Open File...",
     .key = Qt::CTRL | Qt::Key_O,
     .eKeyUse = EKeyUse::PanelKey,
     .nIcon = IDI_OPEN_FILE,
     .szTooltip = "Open File",
     .pfnRule = OnUpdateAddCommands},
    {.nCommand = ID_FILE_IMPORT_DIRECTORY,
     .ePopup = EPopup::File,
     .szText = "Import Directory",
     .szMainMenuText = "Import &Directory...",
     .key = Qt::CTRL | Qt::Key_D,
     .eKeyUse = EKeyUse::PanelKey,
     .nIcon = IDI_IMPORT_DIRECTORY,
     .szTooltip = "Import Directory",
     .pfnRule = OnUpdateAddCommands},
    {.nCommand = ID_APP_EXIT,
     .ePopup = EPopup::File,
     .bGroupStart = true,
     .szText = "E&xit",
     .key = Qt::ALT | Qt::Key_F4,
     .eKeyUse = EKeyUse::Label,
     .eTarget = ECommandTarget::Window},

    {.nCommand = ID_EDIT_OPEN_FILE_DIRECTORY,
     .ePopup = EPopup::Edit,
     .bGroupStart = true,
     .szText = "Open File Directory",
     .key = Qt::CTRL | Qt::Key_E,
     .eKeyUse = EKeyUse::PanelKey,
     .pfnRule = OnUpdateItemCommands},
    {.nCommand = ID_EDIT_OPEN_WITH_APP,
     .ePopup = EPopup::Edit,
     .szText = "Open with Associated App",
     .key = Qt::CTRL | Qt::Key_W,
     .eKeyUse = EKeyUse::PanelKey,
     .pfnRule = OnUpdateItemCommands},
    {.nCommand = ID_EDIT_REMOVE_SELECTED,
     .ePopup = EPopup::Edit,
     .bGroupStart = true,
     .szText = "Remove Selected",
     .key = Qt::Key_Delete,
     .eKeyUse = EKeyUse::PanelKey,
     .nIcon = IDI_REMOVE_SELECTED,
     .szTooltip = "Remove Current Selected Item",
     .pfnRule = OnUpdateListCommands},
    {.nCommand = ID_EDIT_REMOVE_ALL,
     .ePopup = EPopup::Edit,
     .szText = "Remove All",
     .key = Qt::CTRL | Qt::Key_Delete,
     .eKeyUse = EKeyUse::PanelKey,
     .pfnRule = OnUpdateListCommands},
    {.nCommand = ID_EDIT_SELECT_CURRENT,
     .ePopup = EPopup::Edit,
     .bGroupStart = true,
     .szText = "Select Current Item",
     .key = Qt::Key_Space,
     .eKeyUse = EKeyUse::PanelKey,
     .pfnRule = OnUpdateListCommands},
    {.nCommand = ID_EDIT_SELECT_ALL,
     .ePopup = EPopup::Edit,
     .szText = "Select All Items",
     .key = Qt::CTRL | Qt::Key_A,
     .eKeyUse = EKeyUse::PanelKey,
     .pfnRule = OnUpdateListCommands},
    {.nCommand = ID_EDIT_CLEAR_SELECTED,
     .ePopup = EPopup::Edit,
     .szText = "Clear All Selected",
     .key = Qt::CTRL | Qt::Key_X,
     .eKeyUse = EKeyUse::PanelKey,
     .nIcon = IDI_CLEAR_ALL_SELECTED,
     .szTooltip = "Clear All Selected",
     .pfnRule = OnUpdateListCommands},
    {.nCommand = ID_EDIT_INVERT_SELECT,
     .ePopup = EPopup::Edit,
     .szText = "Invert Select",
     .key = Qt::CTRL | Qt::Key_I,
     .eKeyUse = EKeyUse::PanelKey,
     .pfnRule = OnUpdateListCommands},
    {.nCommand = ID_EDIT_TICK_FAILED,
     .ePopup = EPopup::Edit,
     .szText = "Tick Failed Items",
     .pfnRule = OnUpdateListCommands},
    {.nCommand = ID_CONVERT_START,
     .ePopup = EPopup::Edit,
     .bGroupStart = true,
     .szText = "Start Convert",
     .key = Qt::Key_F5,
     .eKeyUse = EKeyUse::PanelKeyUnshifted,
     .nIcon = IDI_START_CONVERT,
     .szTooltip = "Start Convert",
     .pfnRule = OnUpdateListCommands},
    {.nCommand = ID_CONVERT_STOP,
     .ePopup = EPopup::Edit,
     .szText = "Stop Convert",
     .key = Qt::SHIFT | Qt::Key_F5,
     .eKeyUse = EKeyUse::Accelerator,
     .nIcon = IDI_STOP_CONVERT,
     .szTooltip = "Stop Convert",
     .pfnRule = OnUpdateItemCommands},
    {.nCommand = ID_EDIT_SAVE_RUN_REPORT,
     .ePopup = EPopup::Edit,
     .bGroupStart = true,
     .szText = "Save Run Report...",
     .pfnRule = OnUpdateReportCommands},

    {.nCommand = ID_HELP_MANUAL,
     .ePopup = EPopup::Help,
     .bGroupStart = true,
     .szText = "&Manual",
     .key = Qt::Key_F1,
     .eKeyUse = EKeyUse::Accelerator,
     .eTarget = ECommandTarget::Window},
    {.nCommand = ID_HELP_TIP_OF_THE_DAY,
     .ePopup = EPopup::Help,
     .szText = "&Show Tip of the Day...",
     .eTarget = ECommandTarget::Window},
    {.nCommand = ID_HELP_TELL_FRIEND,
     .ePopup = EPopup::Help,
     .bGroupStart = true,
     .szText = "&Tell to Friend via E-mail...",
     .eTarget = ECommandTarget::Window},
    {.nCommand = ID_HELP_CHECK_VERSION,
     .ePopup = EPopup::Help,
     .szText = "&Check New Version...",
     .eTarget = ECommandTarget::Window},
    {.nCommand = ID_HELP_VISIT_WEBSITE,
     .ePopup = EPopup::Help,
     .szText = "&Visit the Brackwater Website...",
     .eTarget = ECommandTarget::Window},
    {.nCommand = ID_APP_ABOUT,
     .ePopup = EPopup::Help,
     .bGroupStart = true,
     .szText = "&About Quillon...",
     .eTarget = ECommandTarget::Window},
};

// Rows are found by their number, so no number may have two. A button needs its tooltip, and
// buttons and the panel's keys run the panel's commands.
constexpr bool CommandRowsAreSound()
{
    // Each pair i < j is compared once, so any repeated command number fails the check.
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        for (std::size_t j = i + 1; j < std::size(kCommands); ++j) {
            if (kCommands[i].nCommand == kCommands[j].nCommand) {
                return false;
            }
        }
        const SCommand& command = kCommands[i];
        const bool bPanelKey =
            command.eKeyUse == EKeyUse::PanelKey || command.eKeyUse == EKeyUse::PanelKeyUnshifted;
        // Icon and tooltip must come together: a nonzero nIcon without szTooltip fails, and so
        // does the reverse. Any row with a button or a panel key must target the panel; Exit
        // passes because its key is only a Label.
        if ((command.nIcon != 0) != (command.szTooltip != nullptr) ||
            ((command.nIcon != 0 || bPanelKey) && command.eTarget != ECommandTarget::Panel)) {
            return false;
        }
    }
    return true;
}
// A bad row stops the build, so the lookups below never meet a duplicate number or a button
// outside the panel.
static_assert(CommandRowsAreSound(),
              "a command number has two rows, or a button or panel key is not the panel's");

// Popup titles in the order callers walk them; AddMainMenuItems fills each one from kCommands.
constexpr SPopup kPopups[] = {
    {EPopup::File, "&File"},
    {EPopup::Edit, "&Edit"},
    {EPopup::Help, "&Help"},
};

// The text, then a tab and the key, if any.
QString MenuText(const SCommand& command, const char* szText)
{
    const QString strText = QString::fromLatin1(szText);
    // Only EKeyUse::None leaves out the key, so Label keys are shown too: "E&xit\tAlt+F4". The tab
    // makes QMenu show the key as shortcut text.
    return command.eKeyUse == EKeyUse::None ? strText : strText + u'\t' + KeyText(command);
}

void AddMenuItem(QMenu& menu, const SCommand& command, const char* szText)
{
    // The separator goes in only when an item precedes it, so Open File, a group start at the top
    // of both menus it appears in, gets none.
    if (command.bGroupStart && !menu.isEmpty()) {
        menu.addSeparator();
    }
    // The command number goes in the action's data, which EnableMenuItems reads back through
    // FindCommand.
    menu.addAction(MenuText(command, szText))->setData(command.nCommand);
}

} // namespace

QString KeyText(const SCommand& command)
{
    // PortableText gives the same untranslated names everywhere, such as "Ctrl+O" or "Shift+F5".
    return QKeySequence(command.key).toString(QKeySequence::PortableText);
}

std::span<const SCommand> Commands()
{
    return kCommands;
}

std::span<const SPopup> MainMenuPopups()
{
    return kPopups;
}

const SCommand* FindCommand(int nCommand)
{
    // A linear search; numbers are unique by the static_assert, so the first match is the only
    // one.
    const auto it =
        std::find_if(std::begin(kCommands), std::end(kCommands),
                     [nCommand](const SCommand& command) { return command.nCommand == nCommand; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

bool IsEnabled(const SCommand& command, const SCommandState& state)
{
    return !command.pfnRule || command.pfnRule(state);
}

bool IsLockedByRun(const SCommand& command)
{
    // All three flags are set, so a rule can fail only because of bConverting. Open File (rule
    // !bConverting) is locked; Stop Convert (rule bHasFiles) is not.
    return !IsEnabled(command, {true, true, true});
}

bool IsAccelerator(const SCommand& command)
{
    // Label keys belong to the window system, such as Alt+F4 for Exit, so they are named in the
    // menu but not treated as accelerators.
    return command.eKeyUse != EKeyUse::None && command.eKeyUse != EKeyUse::Label;
}

const SCommand* FindPanelKey(QKeyCombination press)
{
    const bool bCtrl = press.keyboardModifiers().testFlag(Qt::ControlModifier);
    const bool bShift = press.keyboardModifiers().testFlag(Qt::ShiftModifier);
    const SCommand* pWithoutCtrl = nullptr;
    for (const SCommand& command : kCommands) {
        // With Shift held, a PanelKeyUnshifted row drops out. Shift+F5 skips Start Convert, and
        // since Stop Convert is only an Accelerator the result is null, leaving the key to the
        // window.
        const bool bPanelKey = command.eKeyUse == EKeyUse::PanelKey ||
                               (command.eKeyUse == EKeyUse::PanelKeyUnshifted && !bShift);
        if (!bPanelKey || command.key.key() != press.key()) {
            continue;
        }
        // A row without Ctrl is noted and the search goes on, so a Ctrl row for the same key can
        // still win. Ctrl+Delete notes Remove Selected, then returns Remove All; plain Delete
        // skips Remove All and ends with Remove Selected.
        if (!command.key.keyboardModifiers().testFlag(Qt::ControlModifier)) {
            pWithoutCtrl = &command;
        } else if (bCtrl) {
            return &command;
        }
    }
    return pWithoutCtrl;
}

QString ButtonTooltip(const SCommand& command)
{
    const QString strTooltip = QString::fromLatin1(command.szTooltip);
    // For example "Start Convert (F5)"; a row with EKeyUse::None gets its bare tooltip.
    return command.eKeyUse == EKeyUse::None ? strTooltip : strTooltip + " (" + KeyText(command) + ")";
}

void AddMainMenuItems(QMenu& menu, EPopup ePopup)
{
    for (const SCommand& command : kCommands) {
        if (command.ePopup == ePopup) {
            // The main menu prefers szMainMenuText, with its mnemonic and dots, and falls back to
            // szText.
            AddMenuItem(menu, command, command.szMainMenuText ? command.szMainMenuText : command.szText);
        }
    }
}

void AddContextMenuItems(QMenu& menu)
{
    for (const SCommand& command : kCommands) {
        // Only panel rows appear, in table order and with szText, so the context menu shows "Open
        // File" without the dots.
        if (command.eTarget == ECommandTarget::Panel) {
            AddMenuItem(menu, command, command.szText);
        }
    }
}

void EnableMenuItems(QMenu& menu, const SCommandState& state)
{
    for (QAction* pAction : menu.actions()) {
        // Actions whose data names no command are left as they are.
        if (const SCommand* pCommand = FindCommand(pAction->data().toInt())) {
            pAction->setEnabled(IsEnabled(*pCommand, state));
        }
    }
}

void CCommandHandlers::Bind(ECommandId nCommand, std::function<void()> fnHandler)
{
    // Binding appends. If a number is bound twice, Run only ever calls the first handler.
    m_arrHandlers.emplace_back(nCommand, std::move(fnHandler));
}

bool CCommandHandlers::Run(int nCommand) const
{
    // Scans in binding order and stops at the first handler bound to the number.
    for (const auto& [nBound, fnHandler] : m_arrHandlers) {
        if (nBound == nCommand) {
            fnHandler();
            return true;
        }
    }
    return false;
}

std::vector<int> CCommandHandlers::BoundCommands() const
{
    std::vector<int> arrBound;
    for (const auto& handler : m_arrHandlers) {
        // A number bound twice appears twice.
        arrBound.push_back(handler.first);
    }
    return arrBound;
}

} // namespace quillon
