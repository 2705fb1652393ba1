// CFileListCommands: the file list's commands of the conversion panel. Adds files (chosen,
// imported from a folder tree or dropped), removes and ticks rows, and opens a row's file or
// folder. It works on the panel's list and listed files, which must outlive it. GUI thread only.
#pragma once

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
    CColorLabel& status;   // shows "waiting" again once files are chosen
    CSummaryEdit& summary; // emptied when rows go
    IMessageBoxService& messages;
    IShellService& shell;
    IDialogService& dialogs;
};

class CFileListCommands {
public:
    explicit CFileListCommands(const SFileListParts& parts) : m_parts(parts) {}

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

    // Adds the files of a folder tree, depth first.
    void ImportFolder(const std::string& folder);
    // The dropped paths, in the drop's order: folders are passed over.
    void OnDropFiles(const QStringList& arrPaths);
    // The ticked rows' files become the run list.
    void CollectCheckedFiles();

private:
    // Adds the path unless it is listed already; then it goes to arrDuplicates.
    void AddCandidate(const std::string& path, std::vector<std::string>& arrDuplicates);
    // One message for the paths an import found listed already, none for none.
    void ReportDuplicates(const std::vector<std::string>& arrDuplicates);
    void AddFileToList(const std::string& path);

    SFileListParts m_parts;
};

} // namespace quillon
