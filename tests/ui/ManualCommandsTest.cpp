// The manual's tables of commands against the command table, read as the window builds them:
// the file list's context menu, the Help menu, every key with its command, and the panel's
// buttons by their tooltips. The manual stays hand-written; these tests check its facts.
#include "support/CommittedDocs.h"
#include "ui/CommandTable.h"

#include <QKeySequence>
#include <QMenu>

#include <gtest/gtest.h>

#include <set>

namespace quillon::test {
namespace {

constexpr const char* kManual = "res/manual.html";

// A menu text as the manual writes it, without the mnemonic's '&'.
std::string Words(QString strText)
{
    return strText.remove(u'&').toStdString();
}

std::string KeyName(QKeyCombination key)
{
    return QKeySequence(key).toString(QKeySequence::PortableText).toStdString();
}

// Each item of menu as "TEXT | KEY", the key empty when it has none.
std::vector<std::string> MenuRows(const QMenu& menu)
{
    std::vector<std::string> arrRows;
    for (const QAction* pAction : menu.actions()) {
        if (!pAction->isSeparator()) {
            const QStringList arrParts = pAction->text().split(u'\t');
            arrRows.push_back(Words(arrParts.front()) + " | " +
                              (arrParts.size() > 1 ? Words(arrParts[1]) : ""));
        }
    }
    return arrRows;
}

// The first two cells of each row of the manual's region, as "CELL | CELL".
std::vector<std::string> ManualRows(const std::string& strRegion)
{
    std::vector<std::string> arrRows;
    for (const auto& arrCells : TableRows(CheckedRegion(ReadSourceFile(kManual), strRegion))) {
        arrRows.push_back(PlainText(arrCells.front()) + " | " +
                          (arrCells.size() > 1 ? PlainText(arrCells[1]) : ""));
    }
    return arrRows;
}

TEST(ManualCommands, ListCommandsAreTheContextMenuWithTheirKeys)
{
    QMenu menu;
    AddContextMenuItems(menu);
    EXPECT_EQ(ManualRows("list-commands"), MenuRows(menu))
        << kManual << ", section The file list: Command | Key, in menu order";
}

TEST(ManualCommands, HelpMenuTableIsTheHelpMenu)
{
    QMenu menu;
    AddMainMenuItems(menu, EPopup::Help);
    std::vector<std::string> arrMenu;
    for (const std::string& strRow : MenuRows(menu)) {
        arrMenu.push_back(strRow.substr(0, strRow.find(" | ")));
    }
    std::vector<std::string> arrManual;
    for (const std::string& strRow : ManualRows("help-menu")) {
        arrManual.push_back(strRow.substr(0, strRow.find(" | ")));
    }
    EXPECT_EQ(arrManual, arrMenu) << kManual << ", section The Help menu: its items in menu order";
}

TEST(ManualCommands, KeyboardReferenceNamesEveryKeyWithItsCommand)
{
    std::set<std::string> setTable;
    for (const SCommand& command : Commands()) {
        if (command.eKeyUse != EKeyUse::None) {
            setTable.insert(KeyName(command.key) + " | " + Words(QString::fromLatin1(command.szText)));
        }
    }
    std::set<std::string> setManual;
    for (const std::string& strRow : ManualRows("keys")) {
        setManual.insert(strRow.substr(0, strRow.find(" (", strRow.find(" | ")))); // leaves out a note
    }
    EXPECT_EQ(setManual, setTable) << kManual << ", section Keyboard reference: Key | Command";
}

TEST(ManualCommands, PanelSectionNamesEveryButtonByItsTooltip)
{
    std::set<std::string> setTable;
    for (const SCommand& command : Commands()) {
        if (command.szTooltip != nullptr) {
            setTable.insert(command.szTooltip);
        }
    }
    std::set<std::string> setManual;
    for (const std::string& strName :
         Enclosed(CheckedRegion(ReadSourceFile(kManual), "buttons"), "<span class=\"ui\">", "</span>")) {
        setManual.insert(PlainText(strName));
    }
    EXPECT_EQ(setManual, setTable) << kManual << ", section The main window: the buttons by their tooltips";
}

} // namespace
} // namespace quillon::test
