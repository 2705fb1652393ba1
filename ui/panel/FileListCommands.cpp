// The file list's commands of the conversion panel: adding, removing and ticking rows.
#include "engine/run/Messages.h"
#include "platform/FilePathInfo.h"
#include "platform/FileSystem.h"
#include "platform/FolderWalk.h"
#include "ui/kit/DialogService.h"
#include "ui/kit/MessageBoxService.h"
#include "ui/kit/NativePath.h"
#include "ui/kit/ShellService.h"
#include "ui/panel/ConvertPanel.h"
#include "ui/panel/FileListCells.h"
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

void CConvertPanel::AddCandidate(const std::string& path, std::vector<std::string>& arrDuplicates)
{
    if (m_files.Contains(path)) {
        arrDuplicates.push_back(path);
        return;
    }
    m_files.Add(path);
    AddFileToList(path);
}

void CConvertPanel::ReportDuplicates(const std::vector<std::string>& arrDuplicates)
{
    if (arrDuplicates.empty()) {
        return;
    }
    if (arrDuplicates.size() == 1) {
        m_messages.Show(QStringLiteral("File: ") + FromNativePath(arrDuplicates[0]) +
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
    m_messages.Show(strText, EMessageButtons::Ok, EMessageIcon::Warning);
}

void CConvertPanel::AddFileToList(const std::string& path)
{
    const CFilePathInfo info(path);
    const QString arrCells[] = {
        FromNativePath(info.GetFileName()),
        QString::fromStdString(FormatSizeKb(info.GetSize())),
        QString::fromStdString(FormatFileTime(info.GetTime(CFilePathInfo::TimeCreation))),
    };
    const CDrawingLock lock(m_wndFileList);
    const int nRow = m_wndFileList.InsertRow(m_wndFileList.GetRowCount());
    m_wndFileList.SetRowCheck(nRow, 1);
    for (int nColumn = 1; nColumn <= 3; ++nColumn) {
        m_wndFileList.SetCellText(nRow, nColumn, arrCells[nColumn - 1]);
        m_wndFileList.SetCellTooltip(nRow, nColumn, arrCells[nColumn - 1]);
    }
}

void CConvertPanel::OnOpenFile()
{
    const std::optional<QStringList> arrChosen = m_dialogs.GetOpenPdfFiles(this);
    if (!arrChosen) {
        return;
    }
    SetStatusText(QString::fromLatin1(kStatusWaiting));
    std::vector<std::string> arrDuplicates;
    {
        const CDrawingLock lock(m_wndFileList);
        for (const QString& strPath : *arrChosen) {
            const std::string path = ToNativePath(strPath);
            if (IsOpenFileCandidate(path)) {
                AddCandidate(path, arrDuplicates);
            }
        }
    }
    ReportDuplicates(arrDuplicates);
}

void CConvertPanel::OnImportDirectory()
{
    const std::optional<QString> strFolder = m_dialogs.SelectImportFolder(this);
    if (!strFolder) {
        return;
    }
    SetStatusText(QString::fromLatin1(kStatusWaiting));
    ImportFolder(ToNativePath(*strFolder));
}

void CConvertPanel::ImportFolder(const std::string& folder)
{
    std::vector<std::string> arrDuplicates;
    {
        const CDrawingLock lock(m_wndFileList);
        WalkPdfFiles(folder, [&](const std::string& path) { AddCandidate(path, arrDuplicates); });
    }
    ReportDuplicates(arrDuplicates);
}

void CConvertPanel::OnDropFiles(const QStringList& arrPaths)
{
    std::vector<std::string> arrDuplicates;
    {
        const CDrawingLock lock(m_wndFileList);
        for (const QString& strPath : arrPaths) {
            const std::string path = ToNativePath(strPath);
            if (!IsDirectory(path) && IsDropCandidate(path)) {
                AddCandidate(path, arrDuplicates);
            }
        }
    }
    ReportDuplicates(arrDuplicates);
}

void CConvertPanel::OnRemoveSelected()
{
    const int nRow = GetCurrentRow();
    if (nRow < 0) {
        return;
    }
    m_files.RemoveAt(static_cast<std::size_t>(nRow));
    m_wndFileList.DeleteRow(nRow);
    EmptySummary();
}

void CConvertPanel::OnRemoveAll()
{
    m_files.Clear();
    m_wndFileList.DeleteAllRows();
    EmptySummary();
}

void CConvertPanel::OnSelectCurrentItem()
{
    const int nRow = GetCurrentRow();
    if (nRow >= 0) {
        m_wndFileList.SetRowCheck(nRow, m_wndFileList.GetRowCheck(nRow) == 0 ? 1 : 0);
    }
}

void CConvertPanel::OnSelectAllItems()
{
    for (int nRow = 0; nRow < m_wndFileList.GetRowCount(); ++nRow) {
        m_wndFileList.SetRowCheck(nRow, 1);
    }
}

void CConvertPanel::OnClearAllSelected()
{
    for (int nRow = 0; nRow < m_wndFileList.GetRowCount(); ++nRow) {
        m_wndFileList.SetRowCheck(nRow, 0);
    }
}

void CConvertPanel::OnInvertSelect()
{
    for (int nRow = 0; nRow < m_wndFileList.GetRowCount(); ++nRow) {
        m_wndFileList.SetRowCheck(nRow, m_wndFileList.GetRowCheck(nRow) == 0 ? 1 : 0);
    }
}

void CConvertPanel::OnTickFailedItems()
{
    const std::vector<std::size_t> arrFailed = m_files.FailedRows();
    for (int nRow = 0; nRow < m_wndFileList.GetRowCount(); ++nRow) {
        const bool bFailed =
            std::binary_search(arrFailed.begin(), arrFailed.end(), static_cast<std::size_t>(nRow));
        m_wndFileList.SetRowCheck(nRow, bFailed ? 1 : 0);
    }
}

void CConvertPanel::OnOpenFileDirectory()
{
    const int nRow = GetCurrentRow();
    if (nRow >= 0) {
        m_shell.ShowFolder(
            FromNativePath(CFilePathInfo(m_files.At(static_cast<std::size_t>(nRow))).GetFolder()));
    }
}

void CConvertPanel::OnOpenWithApp()
{
    const int nRow = GetCurrentRow();
    if (nRow >= 0) {
        m_shell.Open(FromNativePath(m_files.At(static_cast<std::size_t>(nRow))));
    }
}

void CConvertPanel::CollectCheckedFiles()
{
    m_files.CollectRunFiles(
        [this](std::size_t nRow) { return m_wndFileList.GetRowCheck(static_cast<int>(nRow)) != 0; });
}

} // namespace quillon
