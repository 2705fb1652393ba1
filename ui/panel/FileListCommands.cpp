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
#include "ui/panel/ListedFiles.h"
#include "ui/panel/SummaryEdit.h"
#include "util/DisplayText.h"

#include <algorithm>

namespace quillon {

namespace {

// The duplicates one message names; it counts the rest.
constexpr std::size_t kNamedDuplicates = 10;

// Keeps the list from repainting while a batch of rows goes in.
class CDrawingLock {
public:
    explicit CDrawingLock(CCheckListCtrl& list) : m_list(list) { m_list.LockDrawing(); }
    ~CDrawingLock() { m_list.UnlockDrawing(); }
    CDrawingLock(const CDrawingLock&) = delete;
    CDrawingLock& operator=(const CDrawingLock&) = delete;

private:
    CCheckListCtrl& m_list;
};

} // namespace

void CFileListCommands::BindCommands(CCommandHandlers& handlers)
{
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

void CFileListCommands::AddCandidate(const std::string& path, std::vector<std::string>& arrDuplicates)
{
    if (m_parts.files.Contains(path)) {
        arrDuplicates.push_back(path);
        return;
    }
    m_parts.files.Add(path);
    AddFileToList(path);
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
    const std::size_t nNamed = std::min<std::size_t>(arrDuplicates.size(), kNamedDuplicates);
    for (std::size_t i = 0; i < nNamed; ++i) {
        strText += u'\n' + FromNativePath(arrDuplicates[i]);
    }
    if (nNamed < arrDuplicates.size()) {
        strText += QStringLiteral("\n\nand %1 more.").arg(arrDuplicates.size() - nNamed);
    }
    m_parts.messages.Show(strText, EMessageButtons::Ok, EMessageIcon::Warning);
}

void CFileListCommands::AddFileToList(const std::string& path)
{
    const CFilePathInfo info(path);
    const QString arrCells[] = {
        FromNativePath(info.GetFileName()),
        QString::fromStdString(FormatSizeKb(info.GetSize())),
        QString::fromStdString(FormatFileTime(info.GetTime(CFilePathInfo::TimeCreation))),
    };
    const CDrawingLock lock(m_parts.list);
    const int nRow = m_parts.list.InsertRow(m_parts.list.GetRowCount());
    m_parts.list.SetRowCheck(nRow, 1);
    for (int nColumn = 1; nColumn <= 3; ++nColumn) {
        m_parts.list.SetCellText(nRow, nColumn, arrCells[nColumn - 1]);
        m_parts.list.SetCellTooltip(nRow, nColumn, arrCells[nColumn - 1]);
    }
}

void CFileListCommands::OnOpenFile()
{
    const std::optional<QStringList> arrChosen = m_parts.dialogs.GetOpenPdfFiles(&m_parts.owner);
    if (!arrChosen) {
        return;
    }
    m_parts.status.setText(QString::fromLatin1(kStatusWaiting));
    std::vector<std::string> arrDuplicates;
    {
        const CDrawingLock lock(m_parts.list);
        for (const QString& strPath : *arrChosen) {
            const std::string path = ToNativePath(strPath);
            if (IsOpenFileCandidate(path)) {
                AddCandidate(path, arrDuplicates);
            }
        }
    }
    ReportDuplicates(arrDuplicates);
}

void CFileListCommands::OnImportDirectory()
{
    const std::optional<QString> strFolder = m_parts.dialogs.SelectImportFolder(&m_parts.owner);
    if (!strFolder) {
        return;
    }
    m_parts.status.setText(QString::fromLatin1(kStatusWaiting));
    ImportFolder(ToNativePath(*strFolder));
}

void CFileListCommands::ImportFolder(const std::string& folder)
{
    std::vector<std::string> arrDuplicates;
    {
        const CDrawingLock lock(m_parts.list);
        WalkPdfFiles(folder, [&](const std::string& path) { AddCandidate(path, arrDuplicates); });
    }
    ReportDuplicates(arrDuplicates);
}

void CFileListCommands::OnDropFiles(const QStringList& arrPaths)
{
    std::vector<std::string> arrDuplicates;
    {
        const CDrawingLock lock(m_parts.list);
        for (const QString& strPath : arrPaths) {
            const std::string path = ToNativePath(strPath);
            if (!IsDirectory(path) && IsDropCandidate(path)) {
                AddCandidate(path, arrDuplicates);
            }
        }
    }
    ReportDuplicates(arrDuplicates);
}

void CFileListCommands::OnRemoveSelected()
{
    const int nRow = m_parts.list.GetCurrentRow();
    if (nRow < 0) {
        return;
    }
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

void CFileListCommands::CollectCheckedFiles()
{
    m_parts.files.CollectRunFiles(
        [this](std::size_t nRow) { return m_parts.list.GetRowCheck(static_cast<int>(nRow)) != 0; });
}

} // namespace quillon
