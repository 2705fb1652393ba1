// Parallel Conversions in the options view: a spin box from "Automatic" (0) to 64 files at once,
// edited by keyboard, shown as stored, and kept through Settings.ini as the same numbers.
#include "ui/options/RightViewFixture.h"

#include "engine/run/RunRules.h"
#include "platform/IniFile.h"

#include <QSpinBox>

namespace quillon::test {
namespace {

using RightViewParallelTest = RightViewTest;

TEST_F(RightViewParallelTest, FilesAtOnceAreASpinBoxFromAutomaticTo64)
{
    m_options.m_nParallelConversions = 12;
    Build();
    EXPECT_EQ(Item(kItemParallelConversions).GetValueText(), "12");
    ClickValue(kItemParallelConversions);
    auto* pSpin = qobject_cast<QSpinBox*>(Tree().GetActiveEditor());
    ASSERT_NE(pSpin, nullptr);
    EXPECT_EQ(pSpin->minimum(), 0);
    EXPECT_EQ(pSpin->maximum(), kMaxParallelConversions);
    EXPECT_EQ(pSpin->specialValueText(), "Automatic");
    EXPECT_EQ(pSpin->text(), "12");
    EXPECT_EQ(pSpin->geometry(), Tree().GetValueRect(Item(kItemParallelConversions))) << "one row high";
    ClickLabel(kItemGeneralOptions);

    // Each edit opens the editor, types and steps, and commits with Enter.
    const struct {
        const char* szTyped; // replaces the shown value
        std::vector<Qt::Key> arrKeys;
        int nStored;
        const char* szShown;
    } arrEdits[] = {
        {"7", {}, 7, "7"},
        {"", {Qt::Key_PageDown}, 0, "Automatic"},
        {"", {Qt::Key_Down}, 0, "Automatic"},
        {"", {Qt::Key_Up, Qt::Key_Up}, 2, "2"},
        {"65", {}, 6, "6"}, // the 5 would pass the highest
        {"64", {Qt::Key_Up}, 64, "64"},
        {"0", {}, 0, "Automatic"},
    };
    for (const auto& edit : arrEdits) {
        SCOPED_TRACE(edit.szShown);
        m_pSpyChanged->clear();
        ClickValue(kItemParallelConversions);
        pSpin = qobject_cast<QSpinBox*>(Tree().GetActiveEditor());
        ASSERT_NE(pSpin, nullptr);
        QTest::keyClicks(pSpin, edit.szTyped);
        for (const Qt::Key key : edit.arrKeys) {
            QTest::keyClick(pSpin, key);
        }
        QTest::keyClick(pSpin, Qt::Key_Return);
        EXPECT_EQ(Reported(), std::vector<int>{kItemParallelConversions});
        EXPECT_EQ(m_options.m_nParallelConversions, edit.nStored);
        EXPECT_EQ(Item(kItemParallelConversions).GetValueText(), edit.szShown);
    }

    // Left by a click on a button that takes no focus, the edit reaches the record when the tree is read.
    m_pSpyChanged->clear();
    ClickValue(kItemParallelConversions);
    QTest::keyClick(Tree().GetActiveEditor(), Qt::Key_Up);
    QTest::mouseClick(&m_btnStart, Qt::LeftButton);
    EXPECT_TRUE(Reported().empty());
    EXPECT_EQ(m_options.m_nParallelConversions, 0);
    m_pView->ReadOptionsFromTree();
    EXPECT_EQ(m_options.m_nParallelConversions, 1);
}

// A number the run cannot use (it converts as many as there are processors) shows and is read as
// Automatic.
TEST_F(RightViewParallelTest, StoredNumberIsShownAndOneOutsideTheRangeIsAutomatic)
{
    const struct {
        int nStored;
        const char* szShown;
        int nRead;
    } arrStored[] = {{0, "Automatic", 0}, {1, "1", 1},          {7, "7", 7},
                     {64, "64", 64},      {65, "Automatic", 0}, {-3, "Automatic", 0}};
    for (const auto& c : arrStored) {
        ConversionOptions options;
        options.m_nParallelConversions = c.nStored;
        CRightView view(options, m_dialogs);
        EXPECT_EQ(view.Tree().FindItem(kItemParallelConversions)->GetValueText(), c.szShown) << c.nStored;
        view.ReadOptionsFromTree();
        EXPECT_EQ(options.m_nParallelConversions, c.nRead) << c.nStored;
    }
}

TEST_F(RightViewParallelTest, FilesAtOnceKeepTheirNumberThroughSettingsIni)
{
    for (const int nFiles : {0, 1, 12, kMaxParallelConversions}) {
        SCOPED_TRACE(nFiles);
        const CTempDir dir;
        const std::string path = dir.File("Settings.ini");
        ConversionOptions saved;
        saved.m_nParallelConversions = nFiles;
        SaveSettings(saved, path);
        EXPECT_EQ(CIniFile(path).GetText("Batch Options", "Parallel Conversions", ""),
                  std::to_string(nFiles));

        ConversionOptions loaded;
        LoadSettings(loaded, CIniFile(path));
        CRightView view(loaded, m_dialogs);
        EXPECT_EQ(view.Tree().FindItem(kItemParallelConversions)->GetValueText(),
                  nFiles == 0 ? QString("Automatic") : QString::number(nFiles));
        view.ReadOptionsFromTree();
        SaveSettings(loaded, path);
        EXPECT_EQ(CIniFile(path).GetInt("Batch Options", "Parallel Conversions", -1), nFiles);
    }
}

} // namespace
} // namespace quillon::test
