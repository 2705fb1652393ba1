#include "ui/kit/OptionTree.h"

#include "ui/kit/DialogService.h"
#include "ui/kit/Theme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>

namespace quillon {

namespace {

constexpr int kTextMargin = 4;
constexpr int kIndentPerLevel = 10;
constexpr int kExpandBoxSize = 9;
constexpr int kDividerGrip = 2; // pixels either side of the divider that start a drag
// A folder's browse and clear buttons, and the room their icons leave to the bevel.
constexpr int kValueButtonWidth = 20;
constexpr int kButtonIconMargin = 2;
constexpr int kSpinButtonWidth = 16;

// Only ASCII digits count, as the number a user types is meant.
int LeadingNumber(const QString& strText)
{
    long long nNumber = 0;
    for (const QChar ch : strText) {
        if (ch < u'0' || ch > u'9') {
            break;
        }
        nNumber = std::min<long long>(nNumber * 10 + (ch.unicode() - u'0'), INT_MAX);
    }
    return static_cast<int>(nNumber);
}

// The spinner's editor: a digits-only text box with up and down buttons. The buttons take no
// focus, so the text box keeps it while they are clicked.
class CSpinEdit : public QWidget {
public:
    CSpinEdit(const QString& strText, int nLower, int nUpper) : m_nLower(nLower), m_nUpper(nUpper)
    {
        m_pEdit = new QLineEdit(strText, this);
        m_pEdit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pEdit));
        m_pEdit->installEventFilter(this);
        setFocusProxy(m_pEdit);

        auto* pButtons = new QVBoxLayout;
        pButtons->setContentsMargins(0, 0, 0, 0);
        pButtons->setSpacing(0);
        pButtons->addWidget(MakeButton(Qt::UpArrow, QStringLiteral("spinUp"), 1));
        pButtons->addWidget(MakeButton(Qt::DownArrow, QStringLiteral("spinDown"), -1));
        auto* pLayout = new QHBoxLayout(this);
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->setSpacing(0);
        pLayout->addWidget(m_pEdit);
        pLayout->addLayout(pButtons);
    }

    QString GetText() const { return m_pEdit->text(); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == m_pEdit && pEvent->type() == QEvent::KeyPress) {
            const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
            if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
                Step(nKey == Qt::Key_Up ? 1 : -1);
                return true;
            }
        }
        return QWidget::eventFilter(pWatched, pEvent);
    }

private:
    QToolButton* MakeButton(Qt::ArrowType nArrow, const QString& strName, int nDelta)
    {
        auto* pButton = new QToolButton(this);
        pButton->setObjectName(strName);
        pButton->setArrowType(nArrow);
        pButton->setFocusPolicy(Qt::NoFocus);
        pButton->setAutoRepeat(true);
        pButton->setFixedWidth(kSpinButtonWidth);
        pButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        connect(pButton, &QToolButton::clicked, this, [this, nDelta] { Step(nDelta); });
        return pButton;
    }

    // A number outside the bounds steps to the nearer bound first.
    void Step(int nDelta)
    {
        const int nNumber = LeadingNumber(m_pEdit->text());
        const int nNext = nNumber < m_nLower   ? m_nLower
                          : nNumber > m_nUpper ? m_nUpper
                                               : std::clamp(nNumber + nDelta, m_nLower, m_nUpper);
        m_pEdit->setText(QString::number(nNext));
    }

    QLineEdit* m_pEdit = nullptr;
    int m_nLower;
    int m_nUpper;
};

// The value part of a row, right of the divider and above the grid line.
QRect ValueCell(const QRect& rcRow, int nDivider)
{
    return {nDivider + 1, rcRow.top(), rcRow.right() - nDivider, COptionTree::kRowHeight - 1};
}

// An editable folder item shows a browse button at the right end of its value.
const COptionFolder* BrowsableFolder(const COptionItem& item)
{
    const auto* pFolder = dynamic_cast<const COptionFolder*>(&item);
    return pFolder != nullptr && !pFolder->IsReadOnly() ? pFolder : nullptr;
}

// Left of the browse button a clear button, while there is a folder to clear.
bool HasClearButton(const COptionItem& item)
{
    const COptionFolder* pFolder = BrowsableFolder(item);
    return pFolder != nullptr && !pFolder->GetFolder().isEmpty();
}

QRect BrowseButtonRect(const QRect& rcValue)
{
    return {rcValue.right() - kValueButtonWidth + 1, rcValue.top(), kValueButtonWidth, rcValue.height()};
}

QRect ClearButtonRect(const QRect& rcValue)
{
    return BrowseButtonRect(rcValue).translated(-kValueButtonWidth, 0);
}

// Draws the rows of the list: the expand box, a heading across the full width, or the label
// and the value on either side of the divider.
class COptionRowPainter {
public:
    COptionRowPainter(QPainter& painter, const QWidget& list, int nDivider)
        : m_painter(painter), m_list(list), m_palette(list.palette()), m_nDivider(nDivider)
    {
    }

    void Paint(const COptionItem& item, int nDepth, bool bSelected, const QRect& rcRow)
    {
        if (item.HasChildren()) {
            PaintExpandBox(rcRow, item.IsExpanded());
        }
        const int nLabelLeft = COptionTree::kExpandColumnWidth + kTextMargin + nDepth * kIndentPerLevel;
        if (item.IsCategory()) {
            PaintCategory(item, bSelected, rcRow, nLabelLeft);
        } else {
            PaintLabel(item, bSelected, rcRow, nLabelLeft);
            PaintValue(item, ValueCell(rcRow, m_nDivider));
            m_painter.setPen(m_palette.color(QPalette::Button));
            m_painter.drawLine(COptionTree::kExpandColumnWidth, rcRow.bottom(), rcRow.right(),
                               rcRow.bottom());
            m_painter.drawLine(m_nDivider, rcRow.top(), m_nDivider, rcRow.bottom());
        }
    }

private:
    void PaintCategory(const COptionItem& item, bool bSelected, const QRect& rcRow, int nLabelLeft)
    {
        m_painter.fillRect(rcRow.adjusted(COptionTree::kExpandColumnWidth, 0, 0, 0), ThemeColor());
        QFont fontBold = m_list.font();
        fontBold.setBold(true);
        m_painter.setFont(fontBold);
        const QRect rcText(nLabelLeft, rcRow.top(), rcRow.right() - nLabelLeft, rcRow.height());
        if (bSelected) {
            const QRect rcMark =
                m_painter.boundingRect(rcText, Qt::AlignLeft | Qt::AlignVCenter, item.GetLabel());
            m_painter.fillRect(rcMark.adjusted(-2, 0, 2, 0), m_palette.color(QPalette::Highlight));
            m_painter.setPen(m_palette.color(QPalette::HighlightedText));
        } else {
            m_painter.setPen(Qt::black);
        }
        PaintText(rcText, item.GetLabel());
        m_painter.setFont(m_list.font());
    }

    void PaintLabel(const COptionItem& item, bool bSelected, const QRect& rcRow, int nLabelLeft)
    {
        if (bSelected) {
            m_painter.fillRect(QRect(COptionTree::kExpandColumnWidth, rcRow.top(),
                                     m_nDivider - COptionTree::kExpandColumnWidth,
                                     COptionTree::kRowHeight - 1),
                               m_palette.color(QPalette::Highlight));
        }
        m_painter.setPen(m_palette.color(bSelected ? QPalette::HighlightedText : QPalette::Text));
        PaintText(QRect(nLabelLeft, rcRow.top(), m_nDivider - kTextMargin - nLabelLeft,
                        COptionTree::kRowHeight - 1),
                  item.GetLabel());
    }

    void PaintValue(const COptionItem& item, QRect rcValue)
    {
        if (BrowsableFolder(item) != nullptr) {
            QRect rcButton = BrowseButtonRect(rcValue);
            PaintButton(rcButton, QStringLiteral("..."), QIcon());
            if (HasClearButton(item)) {
                rcButton = ClearButtonRect(rcValue);
                PaintButton(rcButton, QString(),
                            m_list.style()->standardIcon(QStyle::SP_LineEditClearButton));
            }
            rcValue.setRight(rcButton.left() - 1);
        }
        m_painter.setPen(
            m_palette.color(item.IsReadOnly() ? QPalette::Disabled : QPalette::Active, QPalette::Text));
        PaintText(rcValue.adjusted(kTextMargin, 0, -kTextMargin, 0), item.GetValueText());
    }

    void PaintButton(const QRect& rcButton, const QString& strText, const QIcon& icon)
    {
        QStyleOptionButton option;
        option.initFrom(&m_list);
        option.rect = rcButton;
        option.text = strText;
        option.icon = icon;
        const int nIcon = m_list.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &m_list);
        const QSize szRoom = rcButton.size() - QSize(2 * kButtonIconMargin, 2 * kButtonIconMargin);
        option.iconSize = QSize(nIcon, nIcon).boundedTo(szRoom);
        m_list.style()->drawControl(QStyle::CE_PushButton, &option, &m_painter, &m_list);
    }

    void PaintExpandBox(const QRect& rcRow, bool bExpanded)
    {
        const QRect rcBox((COptionTree::kExpandColumnWidth - kExpandBoxSize) / 2,
                          rcRow.top() + (rcRow.height() - kExpandBoxSize) / 2, kExpandBoxSize,
                          kExpandBoxSize);
        m_painter.fillRect(rcBox, m_palette.color(QPalette::Base));
        m_painter.setPen(m_palette.color(QPalette::Dark));
        m_painter.drawRect(rcBox.adjusted(0, 0, -1, -1));
        m_painter.setPen(m_palette.color(QPalette::Text));
        const QPoint ptCentre = rcBox.center();
        m_painter.drawLine(rcBox.left() + 2, ptCentre.y(), rcBox.right() - 2, ptCentre.y());
        if (!bExpanded) {
            m_painter.drawLine(ptCentre.x(), rcBox.top() + 2, ptCentre.x(), rcBox.bottom() - 2);
        }
    }

    void PaintText(const QRect& rcText, const QString& strText)
    {
        const QString strShown = m_painter.fontMetrics().elidedText(strText, Qt::ElideRight, rcText.width());
        m_painter.drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, strShown);
    }

    QPainter& m_painter;
    const QWidget& m_list;
    const QPalette& m_palette;
    int m_nDivider;
};

} // namespace

void COptionDropDown::SetChoice(int nChoice)
{
    m_nChoice = nChoice >= 0 && nChoice < m_arrChoices.size() ? nChoice : -1;
}

int COptionDropDown::GetChoice() const
{
    const QWidget* pEditor = GetOpenEditor();
    return pEditor != nullptr ? static_cast<const QComboBox*>(pEditor)->currentIndex() : m_nChoice;
}

QString COptionDropDown::GetValueText() const
{
    const int nChoice = GetChoice();
    return nChoice >= 0 ? m_arrChoices[nChoice] : QString();
}

std::unique_ptr<QWidget> COptionDropDown::CreateEditor() const
{
    auto pCombo = std::make_unique<QComboBox>();
    pCombo->addItems(m_arrChoices);
    pCombo->setCurrentIndex(m_nChoice);
    return pCombo;
}

QString COptionSpinner::GetText() const
{
    const QWidget* pEditor = GetOpenEditor();
    return pEditor != nullptr ? static_cast<const CSpinEdit*>(pEditor)->GetText() : m_strText;
}

int COptionSpinner::GetSpinNumber() const
{
    return LeadingNumber(GetText());
}

std::unique_ptr<QWidget> COptionSpinner::CreateEditor() const
{
    return std::make_unique<CSpinEdit>(m_strText, m_nLower, m_nUpper);
}

QString COptionFolder::GetValueText() const
{
    return m_strFolder.isEmpty() ? QStringLiteral("No selection made.") : m_strFolder;
}

QString COptionMaskedText::GetText() const
{
    const QWidget* pEditor = GetOpenEditor();
    return pEditor != nullptr ? static_cast<const QLineEdit*>(pEditor)->text() : m_strText;
}

QString COptionMaskedText::GetValueText() const
{
    return QString(GetText().size(), u'*');
}

std::unique_ptr<QWidget> COptionMaskedText::CreateEditor() const
{
    auto pEdit = std::make_unique<QLineEdit>(m_strText);
    pEdit->setEchoMode(QLineEdit::Password);
    // The style's own mask may be a bullet; the mask is '*' everywhere in the tree.
    pEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return pEdit;
}

// The one editor open over a value cell. It commits when the keyboard focus leaves it for
// anything but its own parts or its drop-down list, and when Enter is pressed where the item
// commits on Enter; Escape closes it without committing.
class COptionEditorHost : public QObject {
public:
    // focusBack: takes the focus from a closing editor that has it. fnCommitted: called once an
    // item has taken its editor's value.
    COptionEditorHost(QWidget& focusBack, std::function<void(COptionItem&)> fnCommitted)
        : m_focusBack(focusBack), m_fnCommitted(std::move(fnCommitted))
    {
    }

    QWidget* GetEditor() const { return m_pEditor; }
    const COptionItem* GetItem() const { return m_pItem; }

    // Commits an editor still open, then shows pEditor over rcCell of viewport with the focus.
    void Open(COptionItem& item, std::unique_ptr<QWidget> pEditor, QWidget& viewport, const QRect& rcCell)
    {
        Close(true);
        m_pItem = &item;
        m_pEditor = pEditor.release(); // owned by the viewport from here
        item.m_pOpenEditor = m_pEditor;
        m_pEditor->setParent(&viewport);
        m_pEditor->setGeometry(rcCell);
        m_pEditor->show();
        m_pEditor->installEventFilter(this);
        if (QWidget* pProxy = m_pEditor->focusProxy(); pProxy != nullptr) {
            pProxy->installEventFilter(this);
        }
        m_pEditor->setFocus(Qt::OtherFocusReason);
    }

    void Close(bool bCommit)
    {
        QWidget* pEditor = std::exchange(m_pEditor, nullptr);
        COptionItem* pItem = std::exchange(m_pItem, nullptr);
        if (pEditor == nullptr) {
            return;
        }
        if (bCommit) {
            pItem->KeepEditorValue();
        }
        pItem->m_pOpenEditor = nullptr;
        if (Contains(*pEditor, QApplication::focusWidget())) {
            m_focusBack.setFocus(Qt::OtherFocusReason);
        }
        pEditor->hide();
        pEditor->deleteLater(); // it may be inside its own event here
        if (bCommit) {
            m_fnCommitted(*pItem);
        }
    }

    // Forgets the editor and its item without touching them: they are going away with the tree.
    void Discard()
    {
        m_pEditor = nullptr;
        m_pItem = nullptr;
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (m_pEditor == nullptr || !Contains(*m_pEditor, qobject_cast<QWidget*>(pWatched))) {
            return false;
        }
        if (pEvent->type() == QEvent::FocusOut) {
            if (!Contains(*m_pEditor, QApplication::focusWidget())) {
                Close(true);
            }
        } else if (pEvent->type() == QEvent::KeyPress) {
            const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
            if (nKey == Qt::Key_Escape) {
                Close(false);
                return true;
            }
            if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) && m_pItem->CommitsOnEnter()) {
                Close(true);
                return true;
            }
        }
        return false;
    }

private:
    // Across window boundaries, so that a drop-down's own list window counts as part of it.
    static bool Contains(const QWidget& editor, const QWidget* pWidget)
    {
        for (; pWidget != nullptr; pWidget = pWidget->parentWidget()) {
            if (pWidget == &editor) {
                return true;
            }
        }
        return false;
    }

    QWidget& m_focusBack;
    std::function<void(COptionItem&)> m_fnCommitted;
    QWidget* m_pEditor = nullptr;
    COptionItem* m_pItem = nullptr;
};

// The rows of the tree: their layout and scrolling, selection, expanding, the divider and
// opening editors.
class COptionTreeList : public QAbstractScrollArea {
public:
    // arrTopItems: the tree's top-level items, read at every layout. fnSelected: the selection
    // changed. fnCommitted: an item's edit was committed.
    COptionTreeList(const std::vector<COptionItem*>& arrTopItems, IDialogService& dialogs,
                    std::function<void(const COptionItem*)> fnSelected,
                    std::function<void(const COptionItem&)> fnCommitted, QWidget* pParent)
        : QAbstractScrollArea(pParent), m_arrTopItems(arrTopItems), m_dialogs(dialogs),
          m_fnSelected(std::move(fnSelected)),
          m_editor(*this, [this, fnCommitted = std::move(fnCommitted)](COptionItem& item) {
              viewport()->update();
              fnCommitted(item);
          })
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setMouseTracking(true);
        verticalScrollBar()->setSingleStep(COptionTree::kRowHeight);
    }

    // Collects the shown rows again and places the scroll range and the editor.
    void Relayout()
    {
        m_arrRows.clear();
        CollectRows(m_arrTopItems, 0);
        UpdateScrollRange();
        viewport()->update();
    }

    void RedrawItem(const COptionItem& item) { viewport()->update(RowRect(item)); }

    COptionItem* GetSelected() const { return m_pSelected; }
    QWidget* GetEditor() const { return m_editor.GetEditor(); }
    void DiscardEditor() { m_editor.Discard(); }

    int GetDividerX() const { return ClampDivider(m_nDividerX); }

    QRect RowRect(const COptionItem& item) const
    {
        const auto it = std::find_if(m_arrRows.begin(), m_arrRows.end(),
                                     [&item](const SRow& row) { return row.pItem == &item; });
        return it == m_arrRows.end() ? QRect() : RowRectAt(static_cast<int>(it - m_arrRows.begin()));
    }

    QRect ValueRect(const COptionItem& item) const
    {
        const QRect rcRow = RowRect(item);
        if (rcRow.isEmpty()) {
            return {};
        }
        return ValueCell(rcRow, GetDividerX());
    }

    QRect ClearRect(const COptionItem& item) const
    {
        const QRect rcValue = ValueRect(item);
        return HasClearButton(item) && !rcValue.isEmpty() ? ClearButtonRect(rcValue) : QRect();
    }

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        QPainter painter(viewport());
        painter.fillRect(pEvent->rect(), palette().color(QPalette::Base));
        painter.fillRect(QRect(0, 0, COptionTree::kExpandColumnWidth, viewport()->height()),
                         palette().color(QPalette::Button));
        COptionRowPainter rowPainter(painter, *this, GetDividerX());
        for (int nRow = 0; nRow < static_cast<int>(m_arrRows.size()); ++nRow) {
            const QRect rcRow = RowRectAt(nRow);
            if (rcRow.intersects(pEvent->rect())) {
                const SRow& row = m_arrRows[nRow];
                rowPainter.Paint(*row.pItem, row.nDepth, row.pItem == m_pSelected, rcRow);
            }
        }
    }

    void mousePressEvent(QMouseEvent* pEvent) override
    {
        if (pEvent->button() != Qt::LeftButton) {
            return;
        }
        const QPoint pt = pEvent->position().toPoint();
        if (IsOnDivider(pt)) {
            m_bDragging = true;
            return;
        }
        const int nRow = RowAt(pt.y());
        if (nRow < 0) {
            return;
        }
        COptionItem& item = *m_arrRows[nRow].pItem;
        Select(&item);
        if (pt.x() < COptionTree::kExpandColumnWidth) {
            SetExpanded(item, !item.IsExpanded());
        } else if (ClearRect(item).contains(pt)) {
            ClearFolder(item);
        } else if (pt.x() > GetDividerX()) {
            Activate(item);
        }
    }

    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        const QPoint pt = pEvent->position().toPoint();
        if (m_bDragging) {
            m_nDividerX = ClampDivider(pt.x());
            viewport()->update();
            PlaceEditor();
        } else if (IsOnDivider(pt)) {
            viewport()->setCursor(Qt::SplitHCursor);
        } else {
            viewport()->unsetCursor();
        }
    }

    void mouseReleaseEvent(QMouseEvent* /*pEvent*/) override { m_bDragging = false; }

    void keyPressEvent(QKeyEvent* pEvent) override
    {
        // Keys an open editor passes on are not the list's.
        if (m_editor.GetEditor() != nullptr) {
            QAbstractScrollArea::keyPressEvent(pEvent);
            return;
        }
        switch (pEvent->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            MoveSelection(pEvent->key() == Qt::Key_Up ? -1 : 1);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (m_pSelected != nullptr) {
                SetExpanded(*m_pSelected, pEvent->key() == Qt::Key_Right);
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_pSelected != nullptr) {
                Activate(*m_pSelected);
            }
            break;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            if (m_pSelected != nullptr) {
                ClearFolder(*m_pSelected);
            }
            break;
        default:
            QAbstractScrollArea::keyPressEvent(pEvent);
        }
    }

    void resizeEvent(QResizeEvent* pEvent) override
    {
        QAbstractScrollArea::resizeEvent(pEvent);
        UpdateScrollRange();
    }

    void scrollContentsBy(int /*dx*/, int /*dy*/) override
    {
        viewport()->update();
        PlaceEditor();
    }

private:
    struct SRow {
        COptionItem* pItem;
        int nDepth;
    };

    void CollectRows(const std::vector<COptionItem*>& arrItems, int nDepth)
    {
        for (COptionItem* pItem : arrItems) {
            m_arrRows.push_back({pItem, nDepth});
            if (pItem->m_bExpanded) {
                CollectRows(pItem->m_arrChildren, nDepth + 1);
            }
        }
    }

    void UpdateScrollRange()
    {
        const int nContent = static_cast<int>(m_arrRows.size()) * COptionTree::kRowHeight;
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setRange(0, std::max(0, nContent - viewport()->height()));
        PlaceEditor();
    }

    void PlaceEditor()
    {
        if (const COptionItem* pItem = m_editor.GetItem(); pItem != nullptr) {
            m_editor.GetEditor()->setGeometry(ValueRect(*pItem));
        }
    }

    int ClampDivider(int nX) const
    {
        return std::max(COptionTree::kDividerMargin,
                        std::min(nX, viewport()->width() - COptionTree::kDividerMargin));
    }

    QRect RowRectAt(int nRow) const
    {
        const int nTop = nRow * COptionTree::kRowHeight - verticalScrollBar()->value();
        return {0, nTop, viewport()->width(), COptionTree::kRowHeight};
    }

    int RowAt(int nY) const
    {
        const int nContentY = nY + verticalScrollBar()->value();
        const int nRow = nContentY / COptionTree::kRowHeight;
        return nContentY >= 0 && nRow < static_cast<int>(m_arrRows.size()) ? nRow : -1;
    }

    // Only value rows have a divider to grab.
    bool IsOnDivider(const QPoint& pt) const
    {
        const int nRow = RowAt(pt.y());
        return nRow >= 0 && !m_arrRows[nRow].pItem->IsCategory() &&
               std::abs(pt.x() - GetDividerX()) <= kDividerGrip;
    }

    void Select(COptionItem* pItem)
    {
        if (pItem == m_pSelected) {
            return;
        }
        m_pSelected = pItem;
        viewport()->update();
        m_fnSelected(pItem);
    }

    void MoveSelection(int nDelta)
    {
        if (m_arrRows.empty()) {
            return;
        }
        const auto it = std::find_if(m_arrRows.begin(), m_arrRows.end(),
                                     [this](const SRow& row) { return row.pItem == m_pSelected; });
        const int nCurrent = it == m_arrRows.end() ? -1 : static_cast<int>(it - m_arrRows.begin());
        const int nRow = std::clamp(nCurrent + nDelta, 0, static_cast<int>(m_arrRows.size()) - 1);
        Select(m_arrRows[nRow].pItem);
        const QRect rcRow = RowRectAt(nRow);
        if (rcRow.top() < 0) {
            verticalScrollBar()->setValue(verticalScrollBar()->value() + rcRow.top());
        } else if (rcRow.bottom() >= viewport()->height()) {
            verticalScrollBar()->setValue(verticalScrollBar()->value() + rcRow.bottom() -
                                          viewport()->height() + 1);
        }
    }

    void SetExpanded(COptionItem& item, bool bExpanded)
    {
        if (!item.HasChildren() || item.IsExpanded() == bExpanded) {
            return;
        }
        item.m_bExpanded = bExpanded;
        Relayout();
    }

    void Activate(COptionItem& item)
    {
        if (item.IsReadOnly()) {
            return;
        }
        if (auto* pFolder = dynamic_cast<COptionFolder*>(&item); pFolder != nullptr) {
            Browse(*pFolder);
            return;
        }
        if (std::unique_ptr<QWidget> pEditor = item.CreateEditor(); pEditor != nullptr) {
            m_editor.Open(item, std::move(pEditor), *viewport(), ValueRect(item));
        }
    }

    // Back to no folder, as if none had been chosen; like browsing, this is not reported.
    void ClearFolder(COptionItem& item)
    {
        if (HasClearButton(item)) {
            auto& folder = static_cast<COptionFolder&>(item);
            folder.SetFolder(QString());
            RedrawItem(folder);
        }
    }

    // Cancelling keeps the folder the item had.
    void Browse(COptionFolder& folder)
    {
        const std::optional<QString> optFolder =
            m_dialogs.BrowseForFolder(this, folder.GetFolder(), folder.GetPrompt());
        if (optFolder) {
            folder.SetFolder(*optFolder);
            RedrawItem(folder);
        }
    }

    const std::vector<COptionItem*>& m_arrTopItems;
    IDialogService& m_dialogs;
    std::function<void(const COptionItem*)> m_fnSelected;
    COptionEditorHost m_editor;
    std::vector<SRow> m_arrRows; // the shown items, top to bottom
    COptionItem* m_pSelected = nullptr;
    int m_nDividerX = COptionTree::kInitialDividerX;
    bool m_bDragging = false;
};

COptionTree::COptionTree(IDialogService& dialogs, QWidget* pParent) : QWidget(pParent)
{
    m_pList = new COptionTreeList(
        m_arrTopItems, dialogs, [this](const COptionItem* pItem) { OnSelectionChanged(pItem); },
        [this](const COptionItem& item) { emit itemChanged(item.GetNumber()); }, this);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(m_pList, 1);
    BuildDescriptionPane();
}

COptionTree::~COptionTree()
{
    // The items go before the child widgets: an editor that loses the focus while it is
    // destroyed must find no item to write to.
    m_pList->DiscardEditor();
}

void COptionTree::BuildDescriptionPane()
{
    auto* pPane = new QFrame(this);
    m_pDescriptionPane = pPane;
    pPane->setObjectName(QStringLiteral("descriptionPane"));
    pPane->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    pPane->setFixedHeight(kDescriptionHeight);
    QPalette palette = pPane->palette();
    palette.setColor(QPalette::Window, ThemeColor());
    palette.setColor(QPalette::WindowText, Qt::black);
    pPane->setPalette(palette);
    pPane->setAutoFillBackground(true);

    m_pDescriptionTitle = new QLabel(pPane);
    m_pDescriptionTitle->setObjectName(QStringLiteral("descriptionTitle"));
    QFont fontBold = m_pDescriptionTitle->font();
    fontBold.setBold(true);
    m_pDescriptionTitle->setFont(fontBold);
    m_pDescriptionText = new QLabel(pPane);
    m_pDescriptionText->setObjectName(QStringLiteral("descriptionText"));
    m_pDescriptionText->setWordWrap(true);
    m_pDescriptionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* pLayout = new QVBoxLayout(pPane);
    pLayout->setContentsMargins(kDescriptionMargin, kDescriptionMargin, kDescriptionMargin,
                                kDescriptionMargin);
    pLayout->setSpacing(0);
    pLayout->addWidget(m_pDescriptionTitle);
    pLayout->addWidget(m_pDescriptionText, 1);
    layout()->addWidget(pPane);
}

void COptionTree::FitDescriptionPane()
{
    const int nChrome = 2 * (m_pDescriptionPane->frameWidth() + kDescriptionMargin);
    const int nTextWidth = std::max(1, width() - nChrome);
    // Measured as the label lays out its plain text.
    const QFontMetrics fmText(m_pDescriptionText->font());
    const int nFlags = static_cast<int>(m_pDescriptionText->alignment()) | Qt::TextWordWrap;
    int nTextHeight = 0;
    for (const std::unique_ptr<COptionItem>& pItem : m_arrItems) {
        const QRect rcText =
            fmText.boundingRect(QRect(0, 0, nTextWidth, INT_MAX), nFlags, pItem->GetDescription());
        nTextHeight = std::max(nTextHeight, rcText.height());
    }
    const int nTitleHeight = QFontMetrics(m_pDescriptionTitle->font()).height();
    m_pDescriptionPane->setFixedHeight(std::max(kDescriptionHeight, nChrome + nTitleHeight + nTextHeight));
}

void COptionTree::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    FitDescriptionPane();
}

void COptionTree::changeEvent(QEvent* pEvent)
{
    QWidget::changeEvent(pEvent);
    if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange) {
        FitDescriptionPane();
    }
}

void COptionTree::OnSelectionChanged(const COptionItem* pItem)
{
    m_pDescriptionTitle->setText(pItem != nullptr ? pItem->GetLabel() : QString());
    m_pDescriptionText->setText(pItem != nullptr ? pItem->GetDescription() : QString());
}

void COptionTree::Append(std::unique_ptr<COptionItem> pItem, COptionItem* pParent, const QString& strLabel,
                         const QString& strDescription)
{
    pItem->m_nNumber = static_cast<int>(m_arrItems.size()) + 1;
    pItem->m_pParent = pParent;
    pItem->m_strLabel = strLabel;
    pItem->m_strDescription = strDescription;
    (pParent != nullptr ? pParent->m_arrChildren : m_arrTopItems).push_back(pItem.get());
    m_arrItems.push_back(std::move(pItem));
    FitDescriptionPane();
}

COptionItem* COptionTree::FindItem(int nNumber) const
{
    return nNumber >= 1 && nNumber <= static_cast<int>(m_arrItems.size()) ? m_arrItems[nNumber - 1].get()
                                                                          : nullptr;
}

void COptionTree::Refresh(const COptionItem* pItem)
{
    if (pItem != nullptr) {
        m_pList->RedrawItem(*pItem);
    } else {
        m_pList->Relayout();
    }
}

void COptionTree::ExpandAll()
{
    for (const std::unique_ptr<COptionItem>& pItem : m_arrItems) {
        pItem->m_bExpanded = pItem->HasChildren();
    }
    m_pList->Relayout();
}

COptionItem* COptionTree::GetSelectedItem() const
{
    return m_pList->GetSelected();
}

int COptionTree::GetDividerX() const
{
    return m_pList->GetDividerX();
}

QWidget* COptionTree::GetListViewport() const
{
    return m_pList->viewport();
}

QRect COptionTree::GetRowRect(const COptionItem& item) const
{
    return m_pList->RowRect(item);
}

QRect COptionTree::GetValueRect(const COptionItem& item) const
{
    return m_pList->ValueRect(item);
}

QRect COptionTree::GetClearButtonRect(const COptionItem& item) const
{
    return m_pList->ClearRect(item);
}

QWidget* COptionTree::GetActiveEditor() const
{
    return m_pList->GetEditor();
}

} // namespace quillon
