/*
 * Keeps at most one editor widget open over a value cell and links it to its item through
 * item.m_pOpenEditor. Open commits any editor still open, hands the new one to the viewport and
 * watches it and its focus proxy through eventFilter. The filter closes the editor on a focus
 * loss, on Escape or on Enter. Close clears both pointers before anything else, so a Close reached
 * again while it runs returns at once. A commit lets the item keep the editor's value, and
 * fnCommitted runs last, after the editor is hidden.
 */
#include "ui/kit/OptionEditorHost.h"

#include "ui/kit/OptionTreeItems.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace quillon {

namespace {

// Across window boundaries, so that a drop-down's own list window counts as part of it.
bool Contains(const QWidget& editor, const QWidget* pWidget)
{
    // Walks up the parentWidget chain; a null pWidget, such as no focus widget or a watched object
    // that is not a widget, gives false.
    for (; pWidget != nullptr; pWidget = pWidget->parentWidget()) {
        if (pWidget == &editor) {
            return true;
        }
    }
    return false;
}

} // namespace

COptionEditorHost::COptionEditorHost(QWidget& focusBack, std::function<void(COptionItem&)> fnCommitted)
    : m_focusBack(focusBack), m_fnCommitted(std::move(fnCommitted))
{
}

void COptionEditorHost::Open(COptionItem& item, std::unique_ptr<QWidget> pEditor, QWidget& viewport,
                             const QRect& rcCell)
{
    Close(true);
    m_pItem = &item;
    // From here only the viewport, as Qt parent, deletes the editor; Close only schedules that.
    m_pEditor = pEditor.release(); // owned by the viewport from here
    item.m_pOpenEditor = m_pEditor;
    m_pEditor->setParent(&viewport);
    m_pEditor->setGeometry(rcCell);
    m_pEditor->show();
    m_pEditor->installEventFilter(this);
    // Focus events go to the focus proxy, not to the editor, so without this filter a proxied
    // editor's FocusOut would never close it.
    if (QWidget* pProxy = m_pEditor->focusProxy(); pProxy != nullptr) {
        pProxy->installEventFilter(this);
    }
    m_pEditor->setFocus(Qt::OtherFocusReason);
}

void COptionEditorHost::Close(bool bCommit)
{
    // Cleared first: moving the focus below sends a FocusOut that re-enters eventFilter and Close,
    // and both then see no editor and do nothing.
    QWidget* pEditor = std::exchange(m_pEditor, nullptr);
    COptionItem* pItem = std::exchange(m_pItem, nullptr);
    if (pEditor == nullptr) {
        return;
    }
    if (bCommit) {
        // Done before the item forgets its editor, so the value taken is still the open editor's.
        pItem->KeepEditorValue();
    }
    pItem->m_pOpenEditor = nullptr;
    // Only when the focus is inside the editor, so a click elsewhere keeps its own focus target.
    if (Contains(*pEditor, QApplication::focusWidget())) {
        m_focusBack.setFocus(Qt::OtherFocusReason);
    }
    pEditor->hide();
    pEditor->deleteLater(); // it may be inside its own event here
    if (bCommit) {
        // Runs after the item has dropped its editor, so the callback reads the committed value.
        m_fnCommitted(*pItem);
    }
}

void COptionEditorHost::Discard()
{
    m_pEditor = nullptr;
    m_pItem = nullptr;
}

bool COptionEditorHost::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Events of any widget outside the current editor pass untouched, including those of an editor
    // already closed but not yet deleted.
    if (m_pEditor == nullptr || !Contains(*m_pEditor, qobject_cast<QWidget*>(pWatched))) {
        return false;
    }
    if (pEvent->type() == QEvent::FocusOut) {
        // A move to the editor's own parts or its drop-down list keeps it open.
        if (!Contains(*m_pEditor, QApplication::focusWidget())) {
            Close(true);
        }
    } else if (pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Escape) {
            Close(false);
            return true;
        }
        // Both the main and the keypad Enter key count; items that do not commit on Enter let the
        // key through to the editor.
        if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) && m_pItem->CommitsOnEnter()) {
            Close(true);
            return true;
        }
    }
    return false;
}

} // namespace quillon
