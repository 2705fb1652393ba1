/*
 * Runs the file list's commands over one shared set of parts: the CListedFiles record of paths and
 * the list control's rows, which every command that adds, removes or sorts keeps in step, index
 * for index. Adding goes through AddNewFiles, which lets the record refuse duplicates, appends
 * only the accepted rows and reports the refused ones; Open File, Import Directory, dropping and
 * OpenPaths differ only in how they gather candidates. Folder walks go through WalkFolderLive with
 * m_fnWalk, which the constructor sets to WalkPdfFiles. Header clicks reach SortRows by a signal,
 * and CollectCheckedFiles hands the record the ticked rows for a run.
 */
#include "ui/panel/FileListCommands.h"

#include "engine/run/Messages.h"
#include "platform/FilePathInfo.h"
#include "platform/FileSystem.h"
#include "platform/FolderWalk.h"
#include "ui/CommandTable.h"
#include "ui/kit/CheckListCtrl.h"
#include "ui/kit/DialogService.h"
#include "ui/kit/MessageBoxService.h"
#include "ui/kit/NativePath.h"
#include "ui/kit/ShellService.h"
#include "ui/panel/ColorLabel.h"
#include "ui/panel/FileListCells.h"
#include "ui/panel/FileListOrder.h"
#include "ui/panel/ListedFiles.h"
#include "ui/panel/SummaryEdit.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace quillon {

namespace {

// The duplicates one message names; it counts the rest.
constexpr std::size_t kNamedDuplicates = 10;

// What a click on each column's header sorts by; the check box's column sorts nothing.
constexpr std::optional<EListOrder> kColumnOrders[] = {std::nullopt, EListOrder::Name, EListOrder::Size,
                                                       EListOrder::Created, EListOrder::Result};

// Adapts WalkPdfFiles to the type m_fnWalk holds, passing each candidate and the stop flag
// straight through.
void WalkTree(const std::string& folder, const std::function<void(const std::string&)>& onCandidate,
              const std::atomic<bool>& bStop)
{
    WalkPdfFiles(folder, onCandidate, bStop);
}

} // namespace

CFileListCommands::CFileListCommands(const SFileListParts& parts) : m_parts(parts), m_fnWalk(WalkTree)
{
    // The owner is the connection's context, so the sort connection ends when the owner widget is
    // destroyed.
    QObject::connect(&m_parts.list, &CCheckListCtrl::sortRequested, &m_parts.owner,
                     [this](int nColumn, Qt::SortOrder eOrder) { SortRows(nColumn, eOrder); });
}

void CFileListCommands::BindCommands(CCommandHandlers& handlers)
{
    // The handlers capture this, so they must not be called after this object is gone.
    handlers.Bind(ID_FILE_OPEN_FILES, [this] { OnOpenFile(); });
    handlers.Bind(ID_FILE_IMPORT_DIRECTORY, [this] { OnImportDirectory(); });
    handlers.Bind(ID_EDIT_OPEN_FILE_DIRECTORY, [this] { OnOpenFileDirectory(); });
    handlers.Bind(ID_EDIT_OPEN_WITH_APP, [this] { OnOpenWithApp(); });
    handlers.Bind(ID_EDIT_REMOVE_SELECTED, [this] { OnRemoveSelected(); });
    handlers.Bind(ID_EDIT_REMOVE_ALL, [this] { OnRemoveAll(); });
    handlers.Bind(ID_EDIT_SELECT_CURRENT, [this] { OnSelectCurrentItem(); });
    handlers.Bind(ID_EDIT_SELECT_ALL, [this] { OnSelectAllItems(); });
    handlers.Bind(ID_EDIT_CLEAR_SELECTED, [this] { OnClearAllSelected(); });
    handlers.Bind(ID_EDIT_INVERT_SELECT, [this] { OnInvertSelect(); });
    handlers.Bind(ID_EDIT_TICK_FAILED, [this] { OnTickFailedItems(); });
}

void CFileListCommands::AddNewFiles(std::vector<SNewFile> arrFiles)
{
    std::vector<std::string> arrDuplicates;
    std::vector<CCheckListModel::SRow> arrRows;
    arrRows.reserve(arrFiles.size());
    // Reserves room for every candidate, duplicates included, since which ones are refused is
    // known only after Add.
    m_parts.files.Reserve(arrFiles.size());
    for (SNewFile& file : arrFiles) {
        // Add returns false for a path already listed; each accepted path gets exactly one
        // appended row, in the same order, so the record and the rows stay aligned.
        if (m_parts.files.Add(file.strPath, file.facts)) {
            arrRows.push_back(std::move(file.row));
        } else {
            arrDuplicates.push_back(std::move(file.strPath));
        }
    }
    if (!arrRows.empty()) {
        // New rows go at the end, where the user looks for what was just added.
        m_parts.list.AppendRows(std::move(arrRows));
        // Appended rows break whatever order the header showed, so its sort arrow is cleared.
        m_parts.list.ClearSortIndicator();
    }
    ReportDuplicates(arrDuplicates);
}

void CFileListCommands::ReportDuplicates(const std::vector<std::string>& arrDuplicates)
{
    if (arrDuplicates.empty()) {
        return;
    }
    if (arrDuplicates.size() == 1) {
        m_parts.messages.Show(QStringLiteral("File: ") + FromNativePath(arrDuplicates[0]) +
                                  QStringLiteral(" have been imported!"),
                              EMessageButtons::Ok, EMessageIcon::Warning);
        return;
    }
    QString strText = QString::number(arrDuplicates.size()) +
                      QStringLiteral(" files have been imported already and were not added again:\n");
    // Example: 14 duplicates name the first 10 and end with "and 4 more.".
    const std::size_t nNamed = std::min<std::size_t>(arrDuplicates.size(), kNamedDuplicates);
    for (std::size_t i = 0; i < nNamed; ++i) {
        strText += u'\n' + FromNativePath(arrDuplicates[i]);
    }
    if (nNamed < arrDuplicates.size()) {
        strText += QStringLiteral("\n\nand %1 more.").arg(arrDuplicates.size() - nNamed);
    }
    m_parts.messages.Show(strText, EMessageButtons::Ok, EMessageIcon::Warning);
}

void CFileListCommands::OnOpenFile()
{
    const std::optional<QStringList> arrChosen = m_parts.dialogs.GetOpenPdfFiles(&m_parts.owner);
    if (!arrChosen) {
        return;
    }
    // Set only after a choice is made; a cancelled dialog leaves the status as it was.
    m_parts.status.SetText(QString::fromLatin1(kStatusWaiting));
    std::vector<SNewFile> arrFiles;
    for (const QString& strPath : *arrChosen) {
        const std::string path = ToNativePath(strPath);
        // The chosen paths are still filtered by extension, and one that fails the test is skipped
        // without a message.
        if (IsOpenFileCandidate(path)) {
            arrFiles.push_back(ReadNewFile(path));
        }
    }
    AddNewFiles(std::move(arrFiles));
}

void CFileListCommands::OnImportDirectory()
{
    const std::optional<QString> strFolder = m_parts.dialogs.SelectImportFolder(&m_parts.owner);
    if (!strFolder) {
        return;
    }
    m_parts.status.SetText(QString::fromLatin1(kStatusWaiting));
    ImportFolder(ToNativePath(*strFolder));
}

void CFileListCommands::ImportFolder(const std::string& folder)
{
    // When WalkFolderLive returns no list, nothing is added and nothing is reported.
    if (std::optional<std::vector<SNewFile>> arrFound = WalkFolderLive(m_parts.owner, folder, m_fnWalk)) {
        AddNewFiles(std::move(*arrFound));
    }
}

void CFileListCommands::OnDropFiles(const QStringList& arrPaths)
{
    // Dropped folders are ignored, not walked.
    AddNewFiles(ReadPaths(arrPaths, false));
}

void CFileListCommands::OpenPaths(const QStringList& arrPaths)
{
    AddNewFiles(ReadPaths(arrPaths, true));
}

std::vector<SNewFile> CFileListCommands::ReadPaths(const QStringList& arrPaths, bool bWalkFolders)
{
    std::vector<SNewFile> arrFiles;
    for (const QString& strPath : arrPaths) {
        const std::string path = ToNativePath(strPath);
        // Loose paths need only the drop test's "pdf" ending, not Open File's extension test.
        if (!IsDirectory(path)) {
            if (IsDropCandidate(path)) {
                arrFiles.push_back(ReadNewFile(path));
            }
        } else if (bWalkFolders) {
            if (std::optional<std::vector<SNewFile>> arrFound =
                    WalkFolderLive(m_parts.owner, path, m_fnWalk)) {
                // Found files join the loose ones, so every duplicate among all the paths is
                // reported in one message.
                std::move(arrFound->begin(), arrFound->end(), std::back_inserter(arrFiles));
            }
        }
    }
    return arrFiles;
}

void CFileListCommands::OnRemoveSelected()
{
    // Only the current row is removed, not the ticked ones; without a current row, nothing
    // happens.
    const int nRow = m_parts.list.GetCurrentRow();
    if (nRow < 0) {
        return;
    }
    // The record and the row are removed at the same index, so both keep matching.
    m_parts.files.RemoveAt(static_cast<std::size_t>(nRow));
    m_parts.list.DeleteRow(nRow);
    m_parts.summary.clear();
}

void CFileListCommands::OnRemoveAll()
{
    m_parts.files.Clear();
    m_parts.list.DeleteAllRows();
    m_parts.summary.clear();
}

void CFileListCommands::OnSelectCurrentItem()
{
    const int nRow = m_parts.list.GetCurrentRow();
    if (nRow >= 0) {
        // Toggles the tick: any nonzero check state becomes 0, and 0 becomes 1.
        m_parts.list.SetRowCheck(nRow, m_parts.list.GetRowCheck(nRow) == 0 ? 1 : 0);
    }
}

void CFileListCommands::OnSelectAllItems()
{
    for (int nRow = 0; nRow < m_parts.list.GetRowCount(); ++nRow) {
        m_parts.list.SetRowCheck(nRow, 1);
    }
}

void CFileListCommands::OnClearAllSelected()
{
    for (int nRow = 0; nRow < m_parts.list.GetRowCount(); ++nRow) {
        m_parts.list.SetRowCheck(nRow, 0);
    }
}

void CFileListCommands::OnInvertSelect()
{
    for (int nRow = 0; nRow < m_parts.list.GetRowCount(); ++nRow) {
        m_parts.list.SetRowCheck(nRow, m_parts.list.GetRowCheck(nRow) == 0 ? 1 : 0);
    }
}

void CFileListCommands::OnTickFailedItems()
{
    // binary_search needs FailedRows sorted in ascending order; every row is set, so ticks on rows
    // that did not fail are cleared.
    const std::vector<std::size_t> arrFailed = m_parts.files.FailedRows();
    for (int nRow = 0; nRow < m_parts.list.GetRowCount(); ++nRow) {
        const bool bFailed =
            std::binary_search(arrFailed.begin(), arrFailed.end(), static_cast<std::size_t>(nRow));
        m_parts.list.SetRowCheck(nRow, bFailed ? 1 : 0);
    }
}

void CFileListCommands::OnOpenFileDirectory()
{
    const int nRow = m_parts.list.GetCurrentRow();
    if (nRow >= 0) {
        // The path is read from the record at the row's index, which matches the list row.
        m_parts.shell.ShowFolder(
            FromNativePath(CFilePathInfo(m_parts.files.At(static_cast<std::size_t>(nRow))).GetFolder()));
    }
}

void CFileListCommands::OnOpenWithApp()
{
    const int nRow = m_parts.list.GetCurrentRow();
    if (nRow >= 0) {
        m_parts.shell.Open(FromNativePath(m_parts.files.At(static_cast<std::size_t>(nRow))));
    }
}

void CFileListCommands::SortRows(int nColumn, Qt::SortOrder eOrder)
{
    // Column 0 and any column past the table sort nothing, so such a request is ignored.
    if (nColumn < 0 || static_cast<std::size_t>(nColumn) >= std::size(kColumnOrders) ||
        !kColumnOrders[nColumn]) {
        return;
    }
    // SortedRows returns a permutation of record indices; applying it to the record and the list
    // alike keeps each row beside its path.
    const std::vector<std::size_t> arrOrder =
        SortedRows(m_parts.files, *kColumnOrders[nColumn], eOrder == Qt::DescendingOrder);
    m_parts.files.Reorder(arrOrder);
    m_parts.list.ReorderRows(std::vector<int>(arrOrder.begin(), arrOrder.end()));
}

void CFileListCommands::CollectCheckedFiles()
{
    // The record keeps as its run files the rows whose check state is nonzero, tested by row
    // index.
    m_parts.files.CollectRunFiles(
        [this](std::size_t nRow) { return m_parts.list.GetRowCheck(static_cast<int>(nRow)) != 0; });
}

} // namespace quillon
