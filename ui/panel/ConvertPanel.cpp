#include "ui/panel/ConvertPanel.h"

#include "engine/run/Messages.h"
#include "res/Menus.h"
#include "res/resource.h"
#include "ui/kit/MessageBoxService.h"
#include "ui/kit/Theme.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <array>

namespace quillon {

namespace {

struct SButtonSetUp {
    int nCommand;
    int nIcon;
    const char* szTooltip;
};

// In the order the buttons are set up.
constexpr std::array<SButtonSetUp, 6> kButtons{{
    {ID_FILE_OPEN_FILES, IDI_OPEN_FILE, "Open File (Ctrl+O)"},
    {ID_FILE_IMPORT_DIRECTORY, IDI_IMPORT_DIRECTORY, "Import Directory (Ctrl+D)"},
    {ID_EDIT_REMOVE_SELECTED, IDI_REMOVE_SELECTED, "Remove Current Selected Item (Del)"},
    {ID_EDIT_CLEAR_SELECTED, IDI_CLEAR_ALL_SELECTED, "Clear All Selected (Ctrl+X)"},
    {ID_CONVERT_START, IDI_START_CONVERT, "Start Convert (F5)"},
    {ID_CONVERT_STOP, IDI_STOP_CONVERT, "Stop Convert (Shift+F5)"},
}};

struct SPanelKey {
    int nKey;
    bool bCtrl;
    int nCommand;
};

// Tried in this order; the first match wins. Keys without Ctrl match whether it is held or not.
constexpr std::array<SPanelKey, 11> kPanelKeys{{
    {Qt::Key_O, true, ID_FILE_OPEN_FILES},
    {Qt::Key_E, true, ID_EDIT_OPEN_FILE_DIRECTORY},
    {Qt::Key_W, true, ID_EDIT_OPEN_WITH_APP},
    {Qt::Key_D, true, ID_FILE_IMPORT_DIRECTORY},
    {Qt::Key_A, true, ID_EDIT_SELECT_ALL},
    {Qt::Key_I, true, ID_EDIT_INVERT_SELECT},
    {Qt::Key_X, true, ID_EDIT_CLEAR_SELECTED},
    {Qt::Key_Delete, true, ID_EDIT_REMOVE_ALL},
    {Qt::Key_Delete, false, ID_EDIT_REMOVE_SELECTED},
    {Qt::Key_Space, false, ID_EDIT_SELECT_CURRENT},
    {Qt::Key_F5, false, ID_CONVERT_START},
}};

// nWidth: the room inside the list's frame, so the columns fit without a horizontal scroll bar.
std::array<int, 4> ListColumnWidths(int nWidth)
{
    const int nCheck = 5 * nWidth / 64;
    const int nName = 20 * nWidth / 64;
    const int nSize = 20 * nWidth / 64;
    return {nCheck, nName, nSize, nWidth - nCheck - nName - nSize - 2};
}

bool IsCtrlA(const QKeyEvent& keyEvent)
{
    return keyEvent.key() == Qt::Key_A && (keyEvent.modifiers() & Qt::ControlModifier);
}

} // namespace

CConvertPanel::CConvertPanel(const SUiServices& services, ConversionOptions& options,
                             const SRunEngine& engine, QWidget* pParent)
    : QWidget(pParent), m_messages(services.messages), m_shell(services.shell), m_dialogs(services.dialogs),
      m_options(options), m_fnAbortFile(engine.fnAbortFile), m_fnReadFacts(engine.fnReadFacts),
      m_host(*this, services.messages, services.shell), m_run(m_host, engine.converter)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeColor());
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
    connect(&m_wndFileList, &CCheckListCtrl::listClicked, this, &CConvertPanel::ShowPdfSummary);
    setAcceptDrops(true);
}

CConvertPanel::~CConvertPanel()
{
    // A worker that still runs must no longer reach the widgets going away.
    m_host.SetWindowGone();
}

void CConvertPanel::SetUpButtons()
{
    for (const SButtonSetUp& setUp : kButtons) {
        CIconButton* pButton = Button(setUp.nCommand);
        pButton->SetButtonIcon(setUp.nIcon, true);
        pButton->SetTooltipText(QString::fromLatin1(setUp.szTooltip), true);
        pButton->SetTransparent();
        connect(pButton, &QAbstractButton::clicked, this,
                [this, nCommand = setUp.nCommand] { RunCommand(nCommand); });
    }
}

void CConvertPanel::InitListColumns()
{
    const std::array<int, 4> arrWidths = ListColumnWidths(m_wndFileList.maximumViewportSize().width());
    m_wndFileList.InsertColumn(0, QString(), Qt::AlignCenter, arrWidths[0]);
    m_wndFileList.InsertColumn(1, QStringLiteral("File Name"), Qt::AlignLeft | Qt::AlignVCenter,
                               arrWidths[1]);
    m_wndFileList.InsertColumn(2, QStringLiteral("File Size"), Qt::AlignRight | Qt::AlignVCenter,
                               arrWidths[2]);
    m_wndFileList.InsertColumn(3, QStringLiteral("Creation Date"), Qt::AlignRight | Qt::AlignVCenter,
                               arrWidths[3]);
}

// The list gets its real width at the first layout; later resizing keeps the columns as they are.
void CConvertPanel::SizeListColumnsOnce()
{
    if (m_bColumnsSized) {
        return;
    }
    m_bColumnsSized = true;
    const std::array<int, 4> arrWidths = ListColumnWidths(m_wndFileList.maximumViewportSize().width());
    for (int nColumn = 0; nColumn < 4; ++nColumn) {
        m_wndFileList.setColumnWidth(nColumn, arrWidths[static_cast<std::size_t>(nColumn)]);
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
    const int L = rc.left();
    const int T = rc.top();
    const int W = rc.width();
    const int B = rc.top() + rc.height();
    const int H = rc.height() / 2;
    m_wndFileList.setGeometry(L, T, W, H - 44);
    int nX = L + 5;
    for (CIconButton* pButton : {&m_btnOpenFile, &m_btnImportDir, &m_btnRemove, &m_btnClearSelected}) {
        pButton->setGeometry(nX, T + H - 36, 32, 32);
        nX += 52;
    }
    m_wndSummary.setGeometry(L, B - H + 4, W, H - 52);
    m_btnStart.setGeometry(L + 5, B - 40, 32, 32);
    m_btnStop.setGeometry(L + 57, B - 40, 32, 32);
    m_wndStatus.setGeometry(L + 97, B - 30, W - 105, 14);
    SizeListColumnsOnce();
}

void CConvertPanel::RunCommand(int nCommand)
{
    switch (nCommand) {
    case ID_FILE_OPEN_FILES:
        return OnOpenFile();
    case ID_FILE_IMPORT_DIRECTORY:
        return OnImportDirectory();
    case ID_EDIT_OPEN_FILE_DIRECTORY:
        return OnOpenFileDirectory();
    case ID_EDIT_OPEN_WITH_APP:
        return OnOpenWithApp();
    case ID_EDIT_REMOVE_ALL:
        return OnRemoveAll();
    case ID_EDIT_REMOVE_SELECTED:
        return OnRemoveSelected();
    case ID_EDIT_SELECT_CURRENT:
        return OnSelectCurrentItem();
    case ID_EDIT_CLEAR_SELECTED:
        return OnClearAllSelected();
    case ID_EDIT_INVERT_SELECT:
        return OnInvertSelect();
    case ID_CONVERT_START:
        return OnStartConvert();
    case ID_CONVERT_STOP:
        return OnStopConvert();
    case ID_EDIT_SELECT_ALL:
        return OnSelectAllItems();
    default:
        return;
    }
}

bool CConvertPanel::IsCommandEnabled(int nCommand) const
{
    switch (nCommand) {
    case ID_FILE_OPEN_FILES:
    case ID_FILE_IMPORT_DIRECTORY:
        return OnUpdateAddCommands();
    case ID_EDIT_OPEN_FILE_DIRECTORY:
    case ID_EDIT_OPEN_WITH_APP:
    case ID_CONVERT_STOP:
        return OnUpdateItemCommands();
    case ID_EDIT_REMOVE_ALL:
    case ID_EDIT_REMOVE_SELECTED:
    case ID_EDIT_SELECT_CURRENT:
    case ID_EDIT_CLEAR_SELECTED:
    case ID_EDIT_INVERT_SELECT:
    case ID_CONVERT_START:
    case ID_EDIT_SELECT_ALL:
        return OnUpdateListCommands();
    default:
        return false;
    }
}

bool CConvertPanel::OnUpdateAddCommands() const
{
    return !m_bConverting;
}

bool CConvertPanel::OnUpdateItemCommands() const
{
    return !m_arrFiles.empty();
}

bool CConvertPanel::OnUpdateListCommands() const
{
    return !m_arrFiles.empty() && !m_bConverting;
}

// The command a key press runs, or 0. The summary pane keeps Ctrl+A for its own text.
int CConvertPanel::PanelKeyCommand(QObject* pWatched, const QKeyEvent& keyEvent) const
{
    if (IsRunActive() || (pWatched == &m_wndSummary && IsCtrlA(keyEvent))) {
        return 0;
    }
    const bool bCtrl = keyEvent.modifiers() & Qt::ControlModifier;
    for (const SPanelKey& key : kPanelKeys) {
        if (key.nKey == keyEvent.key() && (bCtrl || !key.bCtrl)) {
            if (key.nCommand == ID_CONVERT_START && (keyEvent.modifiers() & Qt::ShiftModifier)) {
                return 0;
            }
            return key.nCommand;
        }
    }
    return 0;
}

bool CConvertPanel::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ShortcutOverride) {
        auto* pKeyEvent = static_cast<QKeyEvent*>(pEvent);
        // Taking the key here keeps the main window's accelerators from seeing it.
        if (PanelKeyCommand(pWatched, *pKeyEvent) != 0 ||
            (pWatched == &m_wndSummary && IsCtrlA(*pKeyEvent) && !IsRunActive())) {
            pEvent->accept();
            return true;
        }
    } else if (pEvent->type() == QEvent::KeyPress) {
        auto* pKeyEvent = static_cast<QKeyEvent*>(pEvent);
        if (const int nCommand = PanelKeyCommand(pWatched, *pKeyEvent)) {
            RunCommand(nCommand);
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

std::unique_ptr<QMenu> CConvertPanel::PrepareContextMenu(const QPoint& ptGlobal)
{
    if (m_arrFiles.empty()) {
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
    for (const SMenuItem& entry : FileListContextMenu()) {
        if (entry.nCommand == 0) {
            pMenu->addSeparator();
            continue;
        }
        QAction* pAction = pMenu->addAction(QString::fromLatin1(entry.szText));
        pAction->setData(entry.nCommand);
        const bool bStaysEnabled = entry.nCommand == ID_EDIT_OPEN_FILE_DIRECTORY ||
                                   entry.nCommand == ID_EDIT_OPEN_WITH_APP ||
                                   entry.nCommand == ID_CONVERT_STOP;
        pAction->setEnabled(!m_bConverting || bStaysEnabled);
    }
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
    if (const QAction* pChosen = pMenu->exec(ptShow)) {
        const int nCommand = pChosen->data().toInt();
        if (IsCommandEnabled(nCommand)) {
            RunCommand(nCommand);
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
    OnDropFiles(arrPaths);
}

void CConvertPanel::SetStatusText(const QString& strText)
{
    m_wndStatus.setText(strText);
}

void CConvertPanel::EnableLockedButtons(bool bEnable)
{
    for (CIconButton* pButton :
         {&m_btnStart, &m_btnClearSelected, &m_btnImportDir, &m_btnOpenFile, &m_btnRemove}) {
        pButton->setEnabled(bEnable);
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
    const SSummaryFile file = ReadSummaryFile(m_arrFiles[static_cast<std::size_t>(nRow)]);
    m_wndSummary.ShowSegments(SummaryHead(file), true);
    const SDocumentFacts facts = m_fnReadFacts ? m_fnReadFacts(file.strLongPath) : SDocumentFacts();
    if (!facts.bOk) {
        m_messages.Show(QString::fromLatin1(kMsgNotValidPdf), EMessageButtons::Ok, EMessageIcon::Warning);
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
    CollectCheckedFiles();
    if (m_fnReadOptions) {
        m_fnReadOptions();
    }
    ++m_nRunDepth;
    m_run.OnStartConvert(m_arrRunFiles, m_options);
    --m_nRunDepth;
    emit runEnded();
}

void CConvertPanel::OnStopConvert()
{
    m_run.OnStopConvert();
}

void CConvertPanel::AbortForClose()
{
    OnStopConvert();
    m_host.SetWindowGone();
    if (m_fnAbortFile) {
        m_fnAbortFile();
    }
}

} // namespace quillon
