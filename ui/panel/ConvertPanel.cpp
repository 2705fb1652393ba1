#include "ui/panel/ConvertPanel.h"

#include "engine/run/Messages.h"
#include "platform/Memory.h"
#include "res/resource.h"
#include "ui/kit/DialogService.h"
#include "ui/kit/MessageBoxService.h"
#include "ui/kit/NativePath.h"
#include "ui/kit/Theme.h"
#include "ui/panel/FileListCells.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

#include <chrono>
#include <fstream>
#include <initializer_list>
#include <utility>

namespace quillon {

namespace {

// The layout, in pixels. The list takes the upper half and the summary the lower; below each
// runs a row of icon buttons, and right of Start and Stop the status area.
constexpr int kButtonIndent = 5; // from the panel's left edge to a row's first button
constexpr int kButtonGap = 20;   // between two buttons of a row
constexpr int kSpacing = 8;      // between a pane and its buttons, and around the status area

// The summary opens files without the options' passwords, so it can only tell the need.
constexpr char kSummaryNeedsPassword[] = "This file needs a password.";

QHBoxLayout* NewButtonRow(std::initializer_list<CIconButton*> arrButtons)
{
    auto* pRow = new QHBoxLayout;
    pRow->setContentsMargins(kButtonIndent, 0, 0, 0);
    pRow->setSpacing(kButtonGap);
    for (CIconButton* pButton : arrButtons) {
        pRow->addWidget(pButton);
    }
    return pRow;
}

bool IsCtrlA(const QKeyEvent& keyEvent)
{
    return keyEvent.key() == Qt::Key_A && (keyEvent.modifiers() & Qt::ControlModifier);
}

} // namespace

CConvertPanel::CConvertPanel(const SUiServices& services, ConversionOptions& options,
                             const SRunEngine& engine, QWidget* pParent)
    : QWidget(pParent), m_messages(services.messages), m_dialogs(services.dialogs), m_options(options),
      m_fnReadFacts(engine.fnReadFacts),
      m_fileCommands({*this, m_wndFileList, m_files, m_wndStatusArea, m_wndSummary, services.messages,
                      services.shell, services.dialogs}),
      m_host(*this, services.messages, services.shell), m_run(m_host, engine.lanes)
{
    BindCommands();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeColor(palette));
    setPalette(palette);
    setAutoFillBackground(true);

    SetUpButtons();
    SetUpLayout();
    SetStatusText(QString::fromLatin1(kStatusWaiting));
    InitListColumns();
    m_wndFileList.SetEmptyHint(QStringLiteral("Please select some pdf files or a directory."));

    QWidget* arrTabOrder[] = {&m_wndFileList,      &m_btnOpenFile, &m_btnImportDir, &m_btnRemove,
                              &m_btnClearSelected, &m_wndSummary,  &m_btnStart,     &m_btnStop};
    for (std::size_t i = 1; i < std::size(arrTabOrder); ++i) {
        setTabOrder(arrTabOrder[i - 1], arrTabOrder[i]);
    }
    for (QWidget* pControl : arrTabOrder) {
        pControl->installEventFilter(this);
    }
    connect(&m_wndFileList, &CCheckListCtrl::listClicked, this, &CConvertPanel::ShowPdfSummary);
    setAcceptDrops(true);
}

CConvertPanel::~CConvertPanel()
{
    // A worker that still runs must no longer reach the widgets going away.
    m_host.SetWindowGone();
}

void CConvertPanel::BindCommands()
{
    m_fileCommands.BindCommands(m_handlers);
    m_handlers.Bind(ID_CONVERT_START, [this] { OnStartConvert(); });
    m_handlers.Bind(ID_CONVERT_STOP, [this] { OnStopConvert(); });
    m_handlers.Bind(ID_EDIT_SAVE_RUN_REPORT, [this] { OnSaveRunReport(); });
}

void CConvertPanel::SetUpButtons()
{
    for (const SCommand& command : Commands()) {
        if (command.nIcon == 0) {
            continue;
        }
        CIconButton* pButton = Button(command.nCommand);
        pButton->SetButtonIcon(command.nIcon, true);
        pButton->SetTooltipText(ButtonTooltip(command), true);
        pButton->SetTransparent();
        pButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(pButton, &QAbstractButton::clicked, this,
                [this, nCommand = command.nCommand] { m_handlers.Run(nCommand); });
    }
}

void CConvertPanel::SetUpLayout()
{
    QHBoxLayout* pUpperRow =
        NewButtonRow({&m_btnOpenFile, &m_btnImportDir, &m_btnRemove, &m_btnClearSelected});
    pUpperRow->addStretch();
    auto* pLowerRow = new QHBoxLayout;
    pLowerRow->setContentsMargins(0, 0, kSpacing, 0);
    pLowerRow->setSpacing(kSpacing);
    pLowerRow->addLayout(NewButtonRow({&m_btnStart, &m_btnStop}));
    pLowerRow->addWidget(&m_wndStatusArea, 1);
    // Their contents' sizes would tip the halves; the stretch alone shares the height out.
    m_wndFileList.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_wndSummary.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, kSpacing);
    pLayout->setSpacing(kSpacing);
    pLayout->addWidget(&m_wndFileList, 1);
    pLayout->addLayout(pUpperRow);
    pLayout->addWidget(&m_wndSummary, 1);
    pLayout->addLayout(pLowerRow);
}

void CConvertPanel::InitListColumns()
{
    // A told file's tooltip, its output path mostly, is made from its account when shown.
    m_wndFileList.SetColumnTooltips(CFileListColumns::kResultColumn, [this](int nRow) {
        const SFileReport* pResult = m_files.ResultAt(static_cast<std::size_t>(nRow));
        return pResult != nullptr ? FromNativePath(ResultTooltip(*pResult))
                                  : m_wndFileList.CellText(nRow, CFileListColumns::kResultColumn);
    });
}

void CConvertPanel::SetResultText(std::size_t nRow, const QString& strText)
{
    m_wndFileList.SetCellText(static_cast<int>(nRow), CFileListColumns::kResultColumn, strText);
}

void CConvertPanel::ShowFileResult(int index, const SFileReport& report)
{
    if (const std::optional<std::size_t> nRow = m_files.SetResult(index, report)) {
        SetResultText(*nRow, FromNativePath(ResultText(report)));
        m_wndStatusArea.OnFileDone(index, report.nPages);
        // The entries a stopped run did not reach were never in work.
        if (report.eOutcome != EReportOutcome::Stopped) {
            m_follow.Follow(static_cast<int>(*nRow));
        }
    }
}

void CConvertPanel::ShowFileProgress(int index, int nPage, int nPages)
{
    const std::vector<std::string>& arrRunFiles = m_files.RunFiles();
    if (index < 0 || static_cast<std::size_t>(index) >= arrRunFiles.size()) {
        return;
    }
    if (const std::optional<std::size_t> nRow =
            m_files.RunRow(index, arrRunFiles[static_cast<std::size_t>(index)])) {
        SetResultText(*nRow, QString::fromStdString(PageProgressText(nPage, nPages)));
        m_wndStatusArea.OnPages(index, nPage, nPages);
        m_follow.Follow(static_cast<int>(*nRow));
    }
}

void CConvertPanel::SetConverting(bool bConverting)
{
    m_bConverting = bConverting;
    // A start that waits for a stopped run's worker begins again once that worker has ended, so
    // what the old worker told meanwhile counts for nothing.
    if (bConverting) {
        m_wndStatusArea.StartRun(m_files.RunFiles().size());
        m_follow.Restart();
    }
}

CIconButton* CConvertPanel::Button(int nCommand)
{
    switch (nCommand) {
    case ID_FILE_OPEN_FILES:
        return &m_btnOpenFile;
    case ID_FILE_IMPORT_DIRECTORY:
        return &m_btnImportDir;
    case ID_EDIT_REMOVE_SELECTED:
        return &m_btnRemove;
    case ID_EDIT_CLEAR_SELECTED:
        return &m_btnClearSelected;
    case ID_CONVERT_START:
        return &m_btnStart;
    case ID_CONVERT_STOP:
        return &m_btnStop;
    default:
        return nullptr;
    }
}

SCommandState CConvertPanel::CommandState() const
{
    return {!m_files.IsEmpty(), m_bConverting, m_files.HasRunReport()};
}

bool CConvertPanel::IsCommandEnabled(int nCommand) const
{
    const SCommand* pCommand = FindCommand(nCommand);
    return pCommand && IsEnabled(*pCommand, CommandState());
}

// The command a key press runs, or null. The summary pane keeps Ctrl+A for its own text.
const SCommand* CConvertPanel::PanelKeyCommand(QObject* pWatched, const QKeyEvent& keyEvent) const
{
    if (IsRunActive() || (pWatched == &m_wndSummary && IsCtrlA(keyEvent))) {
        return nullptr;
    }
    return FindPanelKey(keyEvent.keyCombination());
}

bool CConvertPanel::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ShortcutOverride) {
        auto* pKeyEvent = static_cast<QKeyEvent*>(pEvent);
        // Taking the key here keeps the main window's accelerators from seeing it.
        if (PanelKeyCommand(pWatched, *pKeyEvent) ||
            (pWatched == &m_wndSummary && IsCtrlA(*pKeyEvent) && !IsRunActive())) {
            pEvent->accept();
            return true;
        }
    } else if (pEvent->type() == QEvent::KeyPress) {
        auto* pKeyEvent = static_cast<QKeyEvent*>(pEvent);
        if (const SCommand* pCommand = PanelKeyCommand(pWatched, *pKeyEvent)) {
            m_handlers.Run(pCommand->nCommand);
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

std::unique_ptr<QMenu> CConvertPanel::PrepareContextMenu(const QPoint& ptGlobal)
{
    if (m_files.IsEmpty()) {
        return nullptr;
    }
    const QPoint ptList = m_wndFileList.viewport()->mapFromGlobal(ptGlobal);
    const int nRow = m_wndFileList.viewport()->rect().contains(ptList) ? m_wndFileList.rowAt(ptList.y()) : -1;
    if (nRow >= 0) {
        m_wndFileList.selectRow(nRow);
        m_wndFileList.setFocus();
    } else {
        m_wndFileList.selectAll();
    }
    auto pMenu = std::make_unique<QMenu>(this);
    AddContextMenuItems(*pMenu);
    EnableMenuItems(*pMenu, CommandState());
    return pMenu;
}

void CConvertPanel::contextMenuEvent(QContextMenuEvent* pEvent)
{
    const std::unique_ptr<QMenu> pMenu = PrepareContextMenu(pEvent->globalPos());
    if (!pMenu) {
        return;
    }
    activateWindow();
    // The menu's right edge sits at the pointer.
    const QPoint ptShow = pEvent->globalPos() - QPoint(pMenu->sizeHint().width(), 0);
    // Asked again: a run may have started or ended while the menu was open.
    if (const QAction* pChosen = pMenu->exec(ptShow)) {
        const int nCommand = pChosen->data().toInt();
        if (IsCommandEnabled(nCommand)) {
            m_handlers.Run(nCommand);
        }
    }
}

void CConvertPanel::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (pEvent->mimeData()->hasUrls()) {
        pEvent->acceptProposedAction();
    }
}

void CConvertPanel::dropEvent(QDropEvent* pEvent)
{
    QStringList arrPaths;
    for (const QUrl& url : pEvent->mimeData()->urls()) {
        if (url.isLocalFile()) {
            arrPaths.push_back(url.toLocalFile());
        }
    }
    pEvent->acceptProposedAction();
    m_fileCommands.OnDropFiles(arrPaths);
}

void CConvertPanel::SetStatusText(const QString& strText)
{
    m_wndStatusArea.SetText(strText);
}

void CConvertPanel::EnableLockedButtons(bool bEnable)
{
    for (const SCommand& command : Commands()) {
        if (command.nIcon != 0 && IsLockedByRun(command)) {
            Button(command.nCommand)->setEnabled(bEnable);
        }
    }
}

void CConvertPanel::EmptySummary()
{
    m_wndSummary.clear();
}

void CConvertPanel::ShowPdfSummary()
{
    const int nRow = GetCurrentRow();
    if (nRow < 0) {
        return;
    }
    const SSummaryFile file = ReadSummaryFile(m_files.At(static_cast<std::size_t>(nRow)));
    m_wndSummary.ShowSegments(SummaryHead(file), true);
    SDocumentFacts facts = m_fnReadFacts ? m_fnReadFacts(file.strLongPath) : SDocumentFacts();
    // A run of this session counted the pages it converted; the summary does not extract text itself.
    const SFileReport* pReport = m_files.ResultAt(static_cast<std::size_t>(nRow));
    if (pReport != nullptr && pReport->eOutcome == EReportOutcome::Converted) {
        facts.pagesWithoutText = SPagesWithoutText{pReport->nPagesWithoutText, pReport->nPages};
    }
    if (!facts.bOk) {
        m_messages.Show(QString::fromLatin1(kMsgNotValidPdf), EMessageButtons::Ok, EMessageIcon::Warning,
                        facts.bNeedsPassword ? QString::fromLatin1(kSummaryNeedsPassword) : QString());
        return;
    }
    if (m_fnSummaryPages) {
        m_fnSummaryPages(facts.nPages);
    }
    m_wndSummary.ShowSegments(SummaryBody(facts), false);
}

void CConvertPanel::OnStartConvert()
{
    // The waiting start keeps its run list and options; this one does nothing.
    if (m_run.IsStartWaiting()) {
        return;
    }
    m_fileCommands.CollectCheckedFiles();
    if (!m_files.RunFiles().empty()) {
        m_columns.ShowResultColumn();
    }
    if (m_columns.HasResultColumn()) {
        for (std::size_t nRow = 0; nRow < m_files.Files().size(); ++nRow) {
            if (m_files.ResultAt(nRow) == nullptr) {
                SetResultText(nRow, QString());
            }
        }
    }
    if (m_fnReadOptions) {
        m_fnReadOptions();
    }
    ++m_nRunDepth;
    const auto tStart = std::chrono::steady_clock::now();
    m_run.OnStartConvert(m_files.RunFiles(), m_options);
    m_files.EndRun(std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count());
    --m_nRunDepth;
    // The status line keeps its words; beside them, and in its tooltip, the run's closing counts.
    const QString strTotals = QString::fromStdString(ClosingLine(m_files.RunTotals()));
    Status().setToolTip(strTotals);
    m_wndStatusArea.EndRun(m_files.RunFiles().empty() ? QString() : strTotals);
    ReleaseFreeMemory(); // what the run's lists and threads held, for a window that stays open
    if (!IsRunActive() && !m_arrWaitingPaths.isEmpty()) {
        m_fileCommands.OpenPaths(std::exchange(m_arrWaitingPaths, {}));
    }
    emit runEnded();
}

void CConvertPanel::OpenPaths(const QStringList& arrPaths)
{
    if (IsRunActive()) {
        m_arrWaitingPaths += arrPaths;
        return;
    }
    m_fileCommands.OpenPaths(arrPaths);
}

void CConvertPanel::OnSaveRunReport()
{
    const std::optional<QString> strPath = m_dialogs.GetSaveReportFile(this);
    if (!strPath) {
        return;
    }
    std::ofstream file(ToNativePath(*strPath), std::ios::binary | std::ios::trunc);
    for (const SFileReport& report : m_files.RunReports()) {
        file << ReportLine(report) << '\n';
    }
    file.flush();
    if (!file) {
        m_messages.Show(QStringLiteral("The run report could not be written to '") + *strPath +
                            QStringLiteral("'."),
                        EMessageButtons::Ok, EMessageIcon::Warning);
    }
}

void CConvertPanel::OnStopConvert()
{
    m_run.OnStopConvert();
}

void CConvertPanel::AbortForClose()
{
    OnStopConvert();
    m_arrWaitingPaths.clear();
    m_host.SetWindowGone();
    m_run.AbortRun();
}

} // namespace quillon
