// CConvertPanel: the left pane's content. The file list (its commands in CFileListCommands,
// its columns in CFileListColumns) above its row of four file buttons, the summary pane, Start
// and Stop beside the status area, the panel's keys, and the conversion run that it owns. GUI
// thread only; the run's worker reaches it through CPanelHost.
#pragma once

#include "engine/run/ConversionOptions.h"
#include "engine/run/ConvertRun.h"
#include "engine/run/ConverterLanes.h"
#include "engine/run/DocumentFacts.h"
#include "ui/CommandTable.h"
#include "ui/kit/CheckListCtrl.h"
#include "ui/panel/ColorLabel.h"
#include "ui/panel/FileListColumns.h"
#include "ui/panel/FileListCommands.h"
#include "ui/panel/IconButton.h"
#include "ui/panel/ListedFiles.h"
#include "ui/panel/PanelHost.h"
#include "ui/panel/ScrollFollow.h"
#include "ui/panel/StatusArea.h"
#include "ui/panel/SummaryEdit.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace quillon {

class IDialogService;
class IMessageBoxService;
class IShellService;

// The services the windows reach the desktop through; tests pass recorders.
struct SUiServices {
    IMessageBoxService& messages;
    IShellService& shell;
    IDialogService& dialogs;
};

// What converts the run's files, and where the summary reads a document's facts.
struct SRunEngine {
    CConverterLanes& lanes;
    std::function<SDocumentFacts(const std::string& path)> fnReadFacts;
};

class CConvertPanel : public QWidget {
    Q_OBJECT

public:
    // options: the program's record, read by each run when it starts.
    CConvertPanel(const SUiServices& services, ConversionOptions& options, const SRunEngine& engine,
                  QWidget* pParent = nullptr);
    ~CConvertPanel() override;

    // What the commands' enabling rules look at. Buttons and keys run a command at once;
    // menus, accelerators and the context menu ask IsCommandEnabled first.
    SCommandState CommandState() const;
    // False for a number that no command has.
    bool IsCommandEnabled(int nCommand) const;

    // The handlers of the commands the panel serves.
    const CCommandHandlers& Handlers() const { return m_handlers; }
    CFileListCommands& FileCommands() { return m_fileCommands; }
    // Adds the paths as CFileListCommands::OpenPaths does; during a run, once it has ended, as
    // the commands that add files wait for it.
    void OpenPaths(const QStringList& arrPaths);

    // Returns when the run has ended; the window stays live meanwhile. While a start waits
    // for a stopped run's worker, a further start does nothing; Stop cancels the waiting one.
    void OnStartConvert();
    void OnStopConvert();
    // Writes the last run's report, one line per file, to a file the user chooses.
    void OnSaveRunReport();

    int GetCurrentRow() const { return m_wndFileList.GetCurrentRow(); }

    // The main window is closing: stop the run, cancel a waiting start, end the file in work
    // at once, show nothing more.
    void AbortForClose();
    // While true, OnStartConvert is waiting for its worker and the keyboard commands rest.
    bool IsRunActive() const { return m_nRunDepth > 0; }
    bool IsConverting() const { return m_bConverting; }

    // The options tree's reading of its items, made at the start of every run.
    void SetReadOptionsFn(std::function<void()> fnReadOptions) { m_fnReadOptions = std::move(fnReadOptions); }

    // Describes the current row's file in the summary pane; nothing without a current row.
    void ShowPdfSummary();
    // Told the page count of each document the summary opens (the options tree's End Page).
    void SetSummaryPagesFn(std::function<void(int)> fnPages) { m_fnSummaryPages = std::move(fnPages); }

    // The context menu for a right click at a screen point: none on an empty list. Its
    // entries carry their command numbers as data.
    std::unique_ptr<QMenu> PrepareContextMenu(const QPoint& ptGlobal);

    // What the worker changes, through CPanelHost.
    void SetStatusText(const QString& strText);
    void EnableLockedButtons(bool bEnable);
    // True when the run's worker begins, which restarts the progress bar and the list's following.
    void SetConverting(bool bConverting);
    // What became of run-list entry index: its row's Result cell and tooltip, the progress bar,
    // and the list scrolled to the row.
    void ShowFileResult(int index, const SFileReport& report);
    // Page nPage of nPages of run-list entry index is done: the same.
    void ShowFileProgress(int index, int nPage, int nPages);

    void EmptySummary();

    const std::vector<std::string>& Files() const { return m_files.Files(); }
    const std::vector<std::string>& RunFiles() const { return m_files.RunFiles(); }
    CCheckListCtrl& FileList() { return m_wndFileList; }
    CSummaryEdit& Summary() { return m_wndSummary; }
    CColorLabel& Status() { return m_wndStatusArea.Label(); }
    CStatusArea& StatusArea() { return m_wndStatusArea; }
    // The run's front end, as the run's worker reaches the panel.
    IConvertHost& Host() { return m_host; }
    // Null for a command without a button.
    CIconButton* Button(int nCommand);

signals:
    // Every mouse click in the file list, after its highlight has changed.
    void listClicked();
    // OnStartConvert has returned.
    void runEnded();

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void BindCommands();
    void SetUpButtons();
    void SetUpLayout();
    void InitListColumns();
    void SetResultText(std::size_t nRow, const QString& strText);
    const SCommand* PanelKeyCommand(QObject* pWatched, const QKeyEvent& keyEvent) const;

    IMessageBoxService& m_messages;
    IDialogService& m_dialogs;
    ConversionOptions& m_options;
    std::function<void()> m_fnReadOptions;
    std::function<SDocumentFacts(const std::string&)> m_fnReadFacts;
    std::function<void(int)> m_fnSummaryPages;

    CCheckListCtrl m_wndFileList{this};
    CIconButton m_btnOpenFile{this};
    CIconButton m_btnImportDir{this};
    CIconButton m_btnRemove{this};
    CIconButton m_btnClearSelected{this};
    CSummaryEdit m_wndSummary{this};
    CIconButton m_btnStart{this};
    CIconButton m_btnStop{this};
    CStatusArea m_wndStatusArea{this};
    CFileListColumns m_columns{m_wndFileList};
    CScrollFollow m_follow{m_wndFileList};

    CListedFiles m_files;
    CFileListCommands m_fileCommands;
    CCommandHandlers m_handlers;
    bool m_bConverting = false;
    int m_nRunDepth = 0;
    QStringList m_arrWaitingPaths; // given during the run

    CPanelHost m_host;
    CConvertRun m_run;
};

} // namespace quillon
