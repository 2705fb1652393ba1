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
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <initializer_list>

namespace quillon {

namespace {

// The layout, in pixels. The list takes the upper half and the summary the lower; below each
// runs a row of buttons.
constexpr int kButtonSide = 32;
constexpr int kButtonPitch = 52; // from one button's left edge to the next one's
constexpr int kButtonLeft = 5;
constexpr int kSpacing = 8;     // between a pane and its buttons, and around the status line
constexpr int kMiddleGap = 4;   // between the middle and the upper buttons or the summary
constexpr int kStatusDrop = 10; // the status line's top below the lower buttons' top
constexpr int kStatusHeight = 14;

// The columns' share of the room inside the list's frame, in 64ths; the last takes the rest,
// less a little so that no horizontal scroll bar shows.
constexpr int kColumnParts = 64;
constexpr int kCheckColumnParts = 5;
constexpr int kTextColumnParts = 20; // the name's and the size's
constexpr int kColumnSlack = 2;
constexpr int kColumnCount = 4;
constexpr int kResultColumn = 4;
constexpr int kMinResultWidth = 160;
constexpr int kResultShare = 3; // at least a third of the room in a wider list

// The summary opens files without the options' passwords, so it can only tell the need.
constexpr char kSummaryNeedsPassword[] = "This file needs a password.";

// nWidth: the room inside the list's frame, so the columns fit without a horizontal scroll bar.
std::array<int, kColumnCount> ListColumnWidths(int nWidth)
{
    const int nCheck = kCheckColumnParts * nWidth / kColumnParts;
    const int nText = kTextColumnParts * nWidth / kColumnParts;
    return {nCheck, nText, nText, nWidth - nCheck - 2 * nText - kColumnSlack};
}

// Lays out a row of buttons from the pane's left edge nLeft; returns the x just past the last.
int PlaceButtonRow(std::initializer_list<CIconButton*> arrButtons, int nLeft, int nTop)
{
    int nX = nLeft + kButtonLeft;
    for (CIconButton* pButton : arrButtons) {
        pButton->setGeometry(nX, nTop, kButtonSide, kButtonSide);
        nX += kButtonPitch;
    }
    return nX - kButtonPitch + kButtonSide;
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
      m_fileCommands({*this, m_wndFileList, m_files, m_wndStatus, m_wndSummary, services.messages,
                      services.shell, services.dialogs}),
      m_host(*this, services.messages, services.shell), m_run(m_host, engine.lanes)
{
    BindCommands();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeColor(palette));
    setPalette(palette);
    setAutoFillBackground(true);

    SetUpButtons();
    m_wndStatus.setAlignment(Qt::AlignCenter);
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
    m_wndStatus.setFocusPolicy(Qt::NoFocus);
    m_wndFileList.verticalScrollBar()->installEventFilter(this);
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
        connect(pButton, &QAbstractButton::clicked, this,
                [this, nCommand = command.nCommand] { m_handlers.Run(nCommand); });
    }
}

void CConvertPanel::InitListColumns()
{
    const std::array<int, kColumnCount> arrWidths =
        ListColumnWidths(m_wndFileList.maximumViewportSize().width());
    m_wndFileList.InsertColumn(0, QString(), Qt::AlignCenter, arrWidths[0]);
    m_wndFileList.InsertColumn(1, QStringLiteral("File Name"), Qt::AlignLeft | Qt::AlignVCenter,
                               arrWidths[1]);
    m_wndFileList.InsertColumn(2, QStringLiteral("File Size"), Qt::AlignRight | Qt::AlignVCenter,
                               arrWidths[2]);
    m_wndFileList.InsertColumn(3, QStringLiteral("Creation Date"), Qt::AlignRight | Qt::AlignVCenter,
                               arrWidths[3]);
    // A told file's tooltip, its output path mostly, is made from its account when shown.
    m_wndFileList.SetColumnTooltips(kResultColumn, [this](int nRow) {
        const SFileReport* pResult = m_files.ResultAt(static_cast<std::size_t>(nRow));
        return pResult != nullptr ? FromNativePath(ResultTooltip(*pResult))
                                  : m_wndFileList.CellText(nRow, kResultColumn);
    });
}

// The list gets its real width at the first layout; later resizing keeps the columns as they are.
void CConvertPanel::SizeListColumnsOnce()
{
    if (m_bColumnsSized) {
        return;
    }
    m_bColumnsSized = true;
    const std::array<int, kColumnCount> arrWidths =
        ListColumnWidths(m_wndFileList.maximumViewportSize().width());
    for (int nColumn = 0; nColumn < kColumnCount; ++nColumn) {
        m_wndFileList.setColumnWidth(nColumn, arrWidths[static_cast<std::size_t>(nColumn)]);
    }
}

void CConvertPanel::ShowResultColumn()
{
    if (m_wndFileList.GetColumnCount() > kResultColumn) {
        return;
    }
    int nRoom = 0;
    for (int nColumn = 0; nColumn < kColumnCount; ++nColumn) {
        nRoom += m_wndFileList.columnWidth(nColumn);
    }
    const int nResult = std::max(kMinResultWidth, nRoom / kResultShare);
    // The check box and File Size keep room for their headers and cells; File Name gives up
    // what is left to find.
    const auto fnNeeded = [this](int nColumn) {
        return std::min(
            m_wndFileList.columnWidth(nColumn),
            std::max(m_wndFileList.horizontalHeader()->sectionSizeHint(nColumn),
                     static_cast<const QAbstractItemView&>(m_wndFileList).sizeHintForColumn(nColumn)));
    };
    const int nCheck = fnNeeded(0);
    const int nSize = fnNeeded(2);
    const int nName = std::max(m_wndFileList.horizontalHeader()->sectionSizeHint(1),
                               nRoom - nResult - nCheck - nSize - m_wndFileList.columnWidth(3));
    m_wndFileList.setColumnWidth(0, nCheck);
    m_wndFileList.setColumnWidth(1, nName);
    m_wndFileList.setColumnWidth(2, nSize);
    m_wndFileList.InsertColumn(kResultColumn, QStringLiteral("Result"), Qt::AlignLeft | Qt::AlignVCenter,
                               nResult);
}

void CConvertPanel::SetResultText(std::size_t nRow, const QString& strText)
{
    m_wndFileList.SetCellText(static_cast<int>(nRow), kResultColumn, strText);
}

void CConvertPanel::ShowFileResult(int index, const SFileReport& report)
{
    if (const std::optional<std::size_t> nRow = m_files.SetResult(index, report)) {
        SetResultText(*nRow, FromNativePath(ResultText(report)));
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

void CConvertPanel::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    const QRect rc = rect();
    const int nLeft = rc.left();
    const int nWidth = rc.width();
    const int nHalf = rc.height() / 2;
    const int nBottom = rc.top() + rc.height();
    const int nUpperRowTop = rc.top() + nHalf - kMiddleGap - kButtonSide;
    const int nLowerRowTop = nBottom - kSpacing - kButtonSide;
    const int nSummaryTop = nBottom - nHalf + kMiddleGap;

    m_wndFileList.setGeometry(nLeft, rc.top(), nWidth, nUpperRowTop - kSpacing - rc.top());
    PlaceButtonRow({&m_btnOpenFile, &m_btnImportDir, &m_btnRemove, &m_btnClearSelected}, nLeft, nUpperRowTop);
    m_wndSummary.setGeometry(nLeft, nSummaryTop, nWidth, nLowerRowTop - kSpacing - nSummaryTop);
    // The status line fills the rest of the lower row.
    const int nStatusLeft = PlaceButtonRow({&m_btnStart, &m_btnStop}, nLeft, nLowerRowTop) + kSpacing;
    m_wndStatus.setGeometry(nStatusLeft, nLowerRowTop + kStatusDrop, nLeft + nWidth - kSpacing - nStatusLeft,
                            kStatusHeight);
    SizeListColumnsOnce();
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

// File Name gives the vertical scroll bar its room while it shows, so that no horizontal one
// appears.
void CConvertPanel::FitColumnsToScrollBar(bool bShown)
{
    const int nExtent = m_wndFileList.verticalScrollBar()->sizeHint().width();
    m_wndFileList.setColumnWidth(1,
                                 std::max(0, m_wndFileList.columnWidth(1) + (bShown ? -nExtent : nExtent)));
}

bool CConvertPanel::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_wndFileList.verticalScrollBar()) {
        if ((pEvent->type() == QEvent::Show || pEvent->type() == QEvent::Hide) && m_bColumnsSized) {
            FitColumnsToScrollBar(pEvent->type() == QEvent::Show);
        }
        return QWidget::eventFilter(pWatched, pEvent);
    }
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
    m_wndStatus.setText(strText);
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
        ShowResultColumn();
    }
    if (m_wndFileList.GetColumnCount() > kResultColumn) {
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
    // The status line keeps its words; its tooltip sums the run up.
    m_wndStatus.setToolTip(QString::fromStdString(ClosingLine(m_files.RunTotals())));
    ReleaseFreeMemory(); // what the run's lists and threads held, for a window that stays open
    emit runEnded();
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
    m_host.SetWindowGone();
    m_run.AbortRun();
}

} // namespace quillon
