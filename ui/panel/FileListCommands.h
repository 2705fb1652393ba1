// CFileListCommands: the file list's commands of the conversion panel. Adds files (chosen,
// imported from a folder tree or dropped), removes and ticks rows, sorts them when a column's
// header is clicked, and opens a row's file or folder. It works on the panel's list and listed
// files, which must outlive it. GUI thread only.
#pragma once

#include "ui/panel/FolderImport.h"
#include "ui/panel/StatusArea.h"

#include <QStringList>

#include <string>
#include <vector>

class QWidget;

namespace quillon {

class CCheckListCtrl;
class CColorLabel;
class CCommandHandlers;
class CListedFiles;
class CSummaryEdit;
class IDialogService;
class IMessageBoxService;
class IShellService;

// What the commands work on and through.
struct SFileListParts {
    QWidget& owner; // the dialogs' parent
    CCheckListCtrl& list;
    CListedFiles& files;
    CStatusArea& status;   // shows "waiting" again once files are chosen
    CSummaryEdit& summary; // emptied when rows go
    IMessageBoxService& messages;
    IShellService& shell;
    IDialogService& dialogs;
};

class CFileListCommands {
public:
    // Sorts the list's rows when its header asks for it.
    explicit CFileListCommands(const SFileListParts& parts);

    // Binds the file list's commands of the command table to the methods below.
    void BindCommands(CCommandHandlers& handlers);

    void OnOpenFile();
    void OnImportDirectory();
    void OnOpenFileDirectory();
    void OnOpenWithApp();
    void OnRemoveSelected();
    void OnRemoveAll();
    void OnSelectCurrentItem();
    void OnSelectAllItems();
    void OnClearAllSelected();
    void OnInvertSelect();
    // Ticks exactly the rows whose last result is a skip, so that a run retries them.
    void OnTickFailedItems();

    // Adds the files of a folder tree, a folder's files before its subfolders, in one step once
    // the walk has ended; nothing when it was cancelled. The walk runs off the GUI thread, and
    // this returns when it has ended (WalkFolderLive).
    void ImportFolder(const std::string& folder);
    // The walk Import Directory makes; WalkPdfFiles unless a test puts its own.
    void SetFolderWalk(FolderWalkFn fnWalk) { m_fnWalk = std::move(fnWalk); }
    // The dropped paths, in the drop's order: folders are passed over.
    void OnDropFiles(const QStringList& arrPaths);
    // The paths the program was started with, in their order: files as a drop takes them,
    // folders walked as ImportFolder walks them (a cancelled walk adds none of its folder's).
    void OpenPaths(const QStringList& arrPaths);
    // The ticked rows' files become the run list.
    void CollectCheckedFiles();
    // Puts the rows, with their data, check marks and highlight, in the order of nColumn (File
    // Name, File Size, Creation Date or Result). Also during a run, whose results still reach
    // their rows; the run keeps its own order.
    void SortRows(int nColumn, Qt::SortOrder eOrder);

private:
    // Appends the files not listed yet as rows, in one step and in their order, and reports the
    // others in one message. The list is no longer sorted by a column then.
    void AddNewFiles(std::vector<SNewFile> arrFiles);
    // The files a drop takes from arrPaths, and when bWalkFolders the files of its folders.
    std::vector<SNewFile> ReadPaths(const QStringList& arrPaths, bool bWalkFolders);
    // One message for the paths an import found listed already, none for none.
    void ReportDuplicates(const std::vector<std::string>& arrDuplicates);

    SFileListParts m_parts;
    FolderWalkFn m_fnWalk;
};

} // namespace quillon
