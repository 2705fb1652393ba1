// COptionTree on the offscreen platform: the fixture its tests share, a tree of two headings
// with an item of every kind, and a recorder in place of the folder browser.
#pragma once

#include "ui/kit/OptionTree.h"
#include "ui/support/RecordingDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quillon::test {

enum ETestItem {
    kGeneral = 1,
    kMode,   // drop-down "One", "Two", "Three"
    kAmount, // spinner 1..1000, under kMode
    kFolder,
    kSecret,
    kMore,
    kLocked, // read-only drop-down
    kCount,  // spin box 0..16, 0 reads "Automatic"
};

class OptionTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto* pLayout = new QVBoxLayout(&m_wnd);
        pLayout->addWidget(&m_tree);
        pLayout->addWidget(&m_wndOutside);
        BuildItems();
        m_tree.ExpandAll();
        m_wnd.resize(400, 400);
        m_wnd.show();
        m_wnd.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_wnd));
    }

    void BuildItems()
    {
        COptionItem* pGeneral = m_tree.InsertItem<COptionCategory>(nullptr, "General", "General things.");
        auto* pMode = m_tree.InsertItem<COptionDropDown>(pGeneral, "Mode", "How it runs.");
        for (const char* szChoice : {"One", "Two", "Three"}) {
            pMode->AddChoice(szChoice);
        }
        pMode->SetChoice(0);
        m_tree.InsertItem<COptionSpinner>(pMode, "Amount", "How many.", 1, 1000)->SetText("5");
        m_tree.InsertItem<COptionFolder>(pGeneral, "Folder", "Where to.", QStringLiteral("Pick one."));
        m_tree.InsertItem<COptionMaskedText>(pGeneral, "Secret", "Not shown.");
        COptionItem* pMore = m_tree.InsertItem<COptionCategory>(nullptr, "More", "More things.");
        auto* pLocked = m_tree.InsertItem<COptionDropDown>(pMore, "Locked", "Cannot change.");
        pLocked->AddChoice("Fixed");
        pLocked->SetChoice(0);
        pLocked->SetReadOnly(true);
        m_tree.InsertItem<COptionSpinBox>(pMore, "Count", "How many at once.", 0, 16, "Automatic");
    }

    COptionItem& Item(int nItem) const { return *m_tree.FindItem(nItem); }
    template <class TItem>
    TItem& ItemAs(int nItem) const
    {
        return dynamic_cast<TItem&>(Item(nItem));
    }

    void ClickValue(int nItem)
    {
        QTest::mouseClick(m_tree.GetListViewport(), Qt::LeftButton, {},
                          m_tree.GetValueRect(Item(nItem)).center());
    }

    void ClickLabel(int nItem)
    {
        const QRect rcRow = m_tree.GetRowRect(Item(nItem));
        QTest::mouseClick(m_tree.GetListViewport(), Qt::LeftButton, {}, QPoint(40, rcRow.center().y()));
    }

    // A press at ptFrom, a move to ptTo with the button held, and the release there.
    void Drag(const QPoint& ptFrom, const QPoint& ptTo)
    {
        QWidget* pViewport = m_tree.GetListViewport();
        QTest::mousePress(pViewport, Qt::LeftButton, {}, ptFrom);
        QMouseEvent move(QEvent::MouseMove, ptTo, pViewport->mapToGlobal(ptTo), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(pViewport, &move);
        QTest::mouseRelease(pViewport, Qt::LeftButton, {}, ptTo);
    }

    // The text box of the open spinner, or null.
    QLineEdit* EditorText() const
    {
        QWidget* pEditor = m_tree.GetActiveEditor();
        return pEditor != nullptr ? pEditor->findChild<QLineEdit*>() : nullptr;
    }

    QImage Grab() const { return m_tree.GetListViewport()->grab().toImage(); }

    CRecordingDialogs m_dialogs;
    QWidget m_wnd;
    COptionTree m_tree{m_dialogs};
    QLineEdit m_wndOutside; // a window outside the tree that takes the focus
    QSignalSpy m_spyChanged{&m_tree, &COptionTree::itemChanged};
};

} // namespace quillon::test
