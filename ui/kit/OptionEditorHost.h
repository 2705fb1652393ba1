// COptionEditorHost: the one editor open over a value cell of COptionTree. It commits when the
// keyboard focus leaves it for anything but its own parts or its drop-down list, and when Enter
// is pressed where the item commits on Enter; Escape closes it without committing. GUI thread
// only.
#pragma once

#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

class QWidget;

namespace quillon {

class COptionItem;

class COptionEditorHost : public QObject {
public:
    // focusBack: takes the focus from a closing editor that has it. fnCommitted: called once an
    // item has taken its editor's value.
    COptionEditorHost(QWidget& focusBack, std::function<void(COptionItem&)> fnCommitted);

    QWidget* GetEditor() const { return m_pEditor; }
    const COptionItem* GetItem() const { return m_pItem; }

    // Commits an editor still open, then shows pEditor over rcCell of viewport with the focus.
    void Open(COptionItem& item, std::unique_ptr<QWidget> pEditor, QWidget& viewport, const QRect& rcCell);
    void Close(bool bCommit);
    // Forgets the editor and its item without touching them: they are going away with the tree.
    void Discard();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QWidget& m_focusBack;
    std::function<void(COptionItem&)> m_fnCommitted;
    QWidget* m_pEditor = nullptr;
    COptionItem* m_pItem = nullptr;
};

} // namespace quillon
