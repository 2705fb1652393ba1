// The command table as data: every key bound once, every row complete, the panel's keys and
// the enabling rules. The menus, accelerators and buttons built from it are tested with the
// main window and the panel.
#include "ui/CommandTable.h"

#include <QKeySequence>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace quillon {
namespace {

QString KeyName(QKeyCombination key)
{
    // PortableText names a key the same way on any locale, so equal keys give equal strings for
    // the map.
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

TEST(CommandTableTest, NoKeyIsBoundTwice)
{
    std::map<QString, int> mapKeys;
    for (const SCommand& command : Commands()) {
        if (command.eKeyUse == EKeyUse::None) {
            continue;
        }
        const QString strKey = KeyName(command.key);
        // emplace fails when the key is already in the map; the message names both command
        // numbers.
        EXPECT_TRUE(mapKeys.emplace(strKey, command.nCommand).second)
            << strKey.toStdString() << " is bound to " << mapKeys[strKey] << " and " << command.nCommand;
    }
    // The panel takes a key before the window: it must never take another command's key, with
    // or without the modifiers it ignores.
    for (const SCommand& command : Commands()) {
        if (command.eKeyUse == EKeyUse::None) {
            continue;
        }
        for (const Qt::KeyboardModifiers extra :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::AltModifier),
              Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
            // Each command's own key is pressed with each extra modifier in turn, such as Alt
            // added to Ctrl+O.
            const QKeyCombination press(command.key.keyboardModifiers() | extra, command.key.key());
            const SCommand* pTaken = FindPanelKey(press);
            // Passes when the panel takes nothing or takes this very row; the pointers into the
            // table are compared.
            EXPECT_TRUE(!pTaken || pTaken == &command)
                << KeyName(press).toStdString() << " belongs to " << command.nCommand << ", the panel runs "
                << pTaken->nCommand;
        }
    }
}

TEST(CommandTableTest, EveryRowIsCompleteAndFoundByItsNumber)
{
    std::set<int> setNumbers;
    for (const SCommand& command : Commands()) {
        // insert fails on a repeated number.
        EXPECT_TRUE(setNumbers.insert(command.nCommand).second) << command.nCommand;
        // FindCommand must give the address of this row itself, not of a copy or another row.
        EXPECT_EQ(FindCommand(command.nCommand), &command);
        EXPECT_NE(command.szText, nullptr) << command.nCommand;
        // A row has an icon exactly when it has a tooltip.
        EXPECT_EQ(command.nIcon != 0, command.szTooltip != nullptr) << command.nCommand;
        if (command.eKeyUse == EKeyUse::PanelKey || command.eKeyUse == EKeyUse::PanelKeyUnshifted) {
            EXPECT_EQ(command.eTarget, ECommandTarget::Panel)
                << command.nCommand << ": a panel key runs the panel's handler";
            // Clearing the Ctrl bit must leave no modifier at all.
            EXPECT_EQ(command.key.keyboardModifiers() & ~Qt::ControlModifier, Qt::NoModifier)
                << command.nCommand << ": the panel reads Ctrl only";
        }
    }
    // Neither 0 nor ID_SUMMARY_COPY has a row.
    EXPECT_EQ(FindCommand(0), nullptr);
    EXPECT_EQ(FindCommand(ID_SUMMARY_COPY), nullptr);
}

TEST(CommandTableTest, PanelKeysNeedCtrlOnlyWhereTheirKeyHasIt)
{
    const struct {
        QKeyCombination press;
        int nCommand; // 0: the panel leaves the key alone
    } arrCases[] = {
        {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN_FILES},
        {QKeyCombination(Qt::Key_O), 0},
        {Qt::ALT | Qt::Key_O, 0},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_O, ID_FILE_OPEN_FILES},
        {Qt::CTRL | Qt::Key_E, ID_EDIT_OPEN_FILE_DIRECTORY},
        {Qt::CTRL | Qt::Key_W, ID_EDIT_OPEN_WITH_APP},
        {Qt::CTRL | Qt::Key_D, ID_FILE_IMPORT_DIRECTORY},
        {Qt::CTRL | Qt::Key_A, ID_EDIT_SELECT_ALL},
        {Qt::CTRL | Qt::Key_I, ID_EDIT_INVERT_SELECT},
        {Qt::CTRL | Qt::Key_X, ID_EDIT_CLEAR_SELECTED},
        {QKeyCombination(Qt::Key_Delete), ID_EDIT_REMOVE_SELECTED},
        {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_REMOVE_SELECTED},
        {Qt::CTRL | Qt::Key_Delete, ID_EDIT_REMOVE_ALL},
        {QKeyCombination(Qt::Key_Space), ID_EDIT_SELECT_CURRENT},
        {Qt::CTRL | Qt::Key_Space, ID_EDIT_SELECT_CURRENT},
        {QKeyCombination(Qt::Key_F5), ID_CONVERT_START},
        {Qt::CTRL | Qt::Key_F5, ID_CONVERT_START},
        {Qt::SHIFT | Qt::Key_F5, 0},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_F5, 0},
        {QKeyCombination(Qt::Key_F1), 0},
        {Qt::ALT | Qt::Key_F4, 0},
        {QKeyCombination(Qt::Key_Return), 0},
    };
    // The cases show the panel's rule: Ctrl+Shift+O and Ctrl+O both open files while O and Alt+O
    // do not; Delete and Space work with or without Shift or Ctrl as listed, but Shift+F5 finds
    // nothing though F5 and Ctrl+F5 start a run.
    for (const auto& tc : arrCases) {
        const SCommand* pCommand = FindPanelKey(tc.press);
        // A key the panel leaves alone counts as 0, matching the cases' 0.
        EXPECT_EQ(pCommand ? static_cast<int>(pCommand->nCommand) : 0, tc.nCommand)
            << KeyName(tc.press).toStdString();
    }
}

TEST(CommandTableTest, RulesAndWhatARunLocks)
{
    const struct {
        int nCommand;
        bool arrEnabled[4]; // no files; files; no files, converting; files, converting
        bool bLockedByRun;
    } arrCases[] = {
        {ID_FILE_OPEN_FILES, {true, true, false, false}, true},
        {ID_EDIT_OPEN_WITH_APP, {false, true, false, true}, false},
        {ID_CONVERT_STOP, {false, true, false, true}, false},
        {ID_EDIT_REMOVE_ALL, {false, true, false, false}, true},
        {ID_CONVERT_START, {false, true, false, false}, true},
        {ID_HELP_MANUAL, {true, true, true, true}, false},
        {ID_EDIT_TICK_FAILED, {false, true, false, false}, true},
    };
    // Each state's first field says whether there are files and the second whether a run is going
    // on, matching the columns of arrEnabled in order.
    const SCommandState arrStates[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& tc : arrCases) {
        // Dereferenced without a check, so every listed number must have a row.
        const SCommand& command = *FindCommand(tc.nCommand);
        for (std::size_t i = 0; i < std::size(arrStates); ++i) {
            EXPECT_EQ(IsEnabled(command, arrStates[i]), tc.arrEnabled[i]) << tc.nCommand << " in state " << i;
        }
        // In these cases every command locked by a run is disabled in both converting states, and
        // each unlocked one is enabled in at least one of them.
        EXPECT_EQ(IsLockedByRun(command), tc.bLockedByRun) << tc.nCommand;
    }

    // Saving the report needs a run that told of a file, and not a run going on.
    const SCommand& save = *FindCommand(ID_EDIT_SAVE_RUN_REPORT);
    // The third field says whether a run told of a file: with files but nothing told the command
    // is off, and a run going on turns it off again.
    EXPECT_FALSE(IsEnabled(save, {true, false, false}));
    EXPECT_TRUE(IsEnabled(save, {true, false, true}));
    EXPECT_TRUE(IsEnabled(save, {false, false, true})) << "rows removed after the run";
    EXPECT_FALSE(IsEnabled(save, {true, true, true}));
    EXPECT_TRUE(IsLockedByRun(save));
}

} // namespace
} // namespace quillon
