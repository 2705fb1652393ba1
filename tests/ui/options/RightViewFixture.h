// CRightView on the offscreen platform: the fixture its tests share, the view in a window beside
// a text box and a button that takes no focus, a folder of its own for the installed OCR
// languages and a recorder in place of the folder browser.
#pragma once

#include "ui/options/RightView.h"

#include "support/TempDir.h"
#include "ui/support/RecordingDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillon::test {

// The OCR languages installed, as the tree finds them, are those of a folder of the test's own.
class CInstalledLanguages {
public:
    CInstalledLanguages()
    {
        for (const char* name :
             {"fra.traineddata", "eng.traineddata", "deu.traineddata", "osd.traineddata"}) {
            WriteWholeFile(m_dir.File(name), "data");
        }
        if (const char* pOld = std::getenv("TESSDATA_PREFIX"); pOld != nullptr) {
            m_old = pOld;
        }
        setenv("TESSDATA_PREFIX", m_dir.Path().c_str(), 1);
    }
    ~CInstalledLanguages()
    {
        if (m_old) {
            setenv("TESSDATA_PREFIX", m_old->c_str(), 1);
        } else {
            unsetenv("TESSDATA_PREFIX");
        }
    }
    CInstalledLanguages(const CInstalledLanguages&) = delete;
    CInstalledLanguages& operator=(const CInstalledLanguages&) = delete;

private:
    CTempDir m_dir;
    std::optional<std::string> m_old;
};

class RightViewTest : public testing::Test {
protected:
    // Builds the view from m_options as they are now.
    void Build()
    {
        m_pView = std::make_unique<CRightView>(m_options, m_dialogs);
        // Like the Start button, this one takes no focus when clicked.
        m_btnStart.setFocusPolicy(Qt::NoFocus);
        auto* pLayout = new QVBoxLayout(&m_wnd);
        pLayout->addWidget(m_pView.get(), 1);
        pLayout->addWidget(&m_wndOutside);
        pLayout->addWidget(&m_btnStart);
        m_wnd.resize(420, 600);
        m_wnd.show();
        m_wnd.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_wnd));
        m_pSpyChanged = std::make_unique<QSignalSpy>(&Tree(), &COptionTree::itemChanged);
    }

    COptionTree& Tree() const { return m_pView->Tree(); }
    COptionItem& Item(int nItem) const { return *Tree().FindItem(nItem); }

    void ClickValue(int nItem)
    {
        QTest::mouseClick(Tree().GetListViewport(), Qt::LeftButton, {},
                          Tree().GetValueRect(Item(nItem)).center());
    }

    // Selects the item; an open editor loses the focus to the list.
    void ClickLabel(int nItem)
    {
        QTest::mouseClick(Tree().GetListViewport(), Qt::LeftButton, {},
                          QPoint(40, Tree().GetRowRect(Item(nItem)).center().y()));
    }

    // Picks a choice in the item's drop-down, as from its open list; the drop-down stays open.
    void Pick(int nItem, int nChoice)
    {
        ClickValue(nItem);
        auto* pCombo = qobject_cast<QComboBox*>(Tree().GetActiveEditor());
        ASSERT_NE(pCombo, nullptr) << nItem;
        pCombo->setCurrentIndex(nChoice);
    }

    // Picks a choice and leaves the drop-down for another row of the tree.
    void Choose(int nItem, int nChoice)
    {
        Pick(nItem, nChoice);
        ClickLabel(kItemGeneralOptions);
    }

    // Opens the spinner's text box, types strText into it and leaves it for another row.
    void TypeAndLeave(int nItem, const QString& strText)
    {
        ClickValue(nItem);
        ASSERT_NE(Tree().GetActiveEditor(), nullptr) << nItem;
        auto* pBox = Tree().GetActiveEditor()->findChild<QLineEdit*>();
        ASSERT_NE(pBox, nullptr) << nItem;
        pBox->clear();
        QTest::keyClicks(pBox, strText);
        ClickLabel(kItemGeneralOptions);
    }

    std::vector<int> Reported() const
    {
        std::vector<int> arrItems;
        for (const QList<QVariant>& args : *m_pSpyChanged) {
            arrItems.push_back(args[0].toInt());
        }
        return arrItems;
    }

    const CInstalledLanguages m_languages;
    ConversionOptions m_options;
    CRecordingDialogs m_dialogs;
    QWidget m_wnd;
    QLineEdit m_wndOutside;
    QPushButton m_btnStart{"Start"};
    std::unique_ptr<CRightView> m_pView;
    std::unique_ptr<QSignalSpy> m_pSpyChanged;
};

} // namespace quillon::test
