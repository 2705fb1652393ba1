// The option tree's spin box on the offscreen platform: its values and their texts, and editing
// it with the keyboard in its in-place editor.
#include "ui/kit/OptionTreeFixture.h"

#include <QSpinBox>

#include <climits>

namespace quillon::test {
namespace {

using OptionTreeSpinBoxTest = OptionTreeTest;

TEST(OptionTreeSpinBox, ValuesOutsideTheRangeAreTheLowestAndItReadsAsItsWord)
{
    COptionSpinBox count(0, 16, "Automatic");
    const struct {
        int nSet;
        int nValue;
        const char* szText;
    } arrCases[] = {{0, 0, "Automatic"},  {1, 1, "1"},          {16, 16, "16"},           {7, 7, "7"},
                    {17, 0, "Automatic"}, {-1, 0, "Automatic"}, {INT_MIN, 0, "Automatic"}};
    for (const auto& c : arrCases) {
        count.SetValue(c.nSet);
        EXPECT_EQ(count.GetValue(), c.nValue) << c.nSet;
        EXPECT_EQ(count.GetValueText(), c.szText) << c.nSet;
    }
    EXPECT_EQ(count.GetValueTexts(), QStringList({"Automatic", "16"}));

    COptionSpinBox plain(1, 9);
    EXPECT_EQ(plain.GetValueText(), "1") << "without a word the lowest is a number";
    EXPECT_EQ(plain.GetValueTexts(), QStringList({"1", "9"}));
}

TEST_F(OptionTreeSpinBoxTest, EditorShowsTheRangeAndStepsByKeyboardWithoutWrapping)
{
    ItemAs<COptionSpinBox>(kCount).SetValue(3);
    ClickValue(kCount);
    auto* pSpin = qobject_cast<QSpinBox*>(m_tree.GetActiveEditor());
    ASSERT_NE(pSpin, nullptr);
    EXPECT_TRUE(pSpin->hasFocus());
    EXPECT_EQ(pSpin->geometry(), m_tree.GetValueRect(Item(kCount)));
    EXPECT_EQ(pSpin->minimum(), 0);
    EXPECT_EQ(pSpin->maximum(), 16);
    EXPECT_FALSE(pSpin->wrapping());
    EXPECT_EQ(pSpin->text(), "3");

    const struct {
        Qt::Key key;
        const char* szText; // shown by the editor and by the item while the editor is open
    } arrSteps[] = {{Qt::Key_Down, "2"},         {Qt::Key_Down, "1"},
                    {Qt::Key_Down, "Automatic"}, {Qt::Key_Down, "Automatic"},
                    {Qt::Key_Up, "1"},           {Qt::Key_PageUp, "11"},
                    {Qt::Key_PageUp, "16"},      {Qt::Key_Up, "16"},
                    {Qt::Key_PageDown, "6"},     {Qt::Key_PageDown, "Automatic"}};
    for (const auto& step : arrSteps) {
        QTest::keyClick(pSpin, step.key);
        EXPECT_EQ(pSpin->text(), step.szText) << step.key;
        EXPECT_EQ(Item(kCount).GetValueText(), step.szText) << step.key;
    }
    EXPECT_EQ(m_spyChanged.count(), 0) << "steps are not commits";
    EXPECT_EQ(m_tree.GetActiveEditor(), pSpin);
}

TEST_F(OptionTreeSpinBoxTest, TypedNumberCommitsOnEnterAndEscapeCancels)
{
    auto& count = ItemAs<COptionSpinBox>(kCount);
    ClickLabel(kCount);
    QTest::keyClick(m_tree.GetListViewport(), Qt::Key_Return); // opens the editor, as a click does
    auto* pSpin = qobject_cast<QSpinBox*>(m_tree.GetActiveEditor());
    ASSERT_NE(pSpin, nullptr);
    // The word is selected on opening, so typing replaces it; past the highest no digit is taken.
    QTest::keyClicks(pSpin, "129");
    EXPECT_EQ(pSpin->text(), "12");
    QTest::keyClick(pSpin, Qt::Key_Return);
    ASSERT_EQ(m_spyChanged.count(), 1);
    EXPECT_EQ(m_spyChanged[0][0].toInt(), kCount);
    EXPECT_EQ(m_tree.GetActiveEditor(), nullptr);
    EXPECT_TRUE(m_tree.GetListViewport()->parentWidget()->hasFocus()) << "the focus goes back to the list";
    EXPECT_EQ(count.GetValue(), 12);
    EXPECT_EQ(count.GetValueText(), "12");

    ClickValue(kCount);
    pSpin = qobject_cast<QSpinBox*>(m_tree.GetActiveEditor());
    ASSERT_NE(pSpin, nullptr);
    EXPECT_EQ(pSpin->text(), "12");
    QTest::keyClick(pSpin, Qt::Key_Up);
    QTest::keyClick(pSpin, Qt::Key_Escape);
    EXPECT_EQ(m_tree.GetActiveEditor(), nullptr);
    EXPECT_EQ(count.GetValue(), 12);
    EXPECT_EQ(m_spyChanged.count(), 1);

    // Left for another row, the edit is committed too.
    ClickValue(kCount);
    pSpin = qobject_cast<QSpinBox*>(m_tree.GetActiveEditor());
    ASSERT_NE(pSpin, nullptr);
    QTest::keyClick(pSpin, Qt::Key_Down);
    ClickLabel(kLocked);
    EXPECT_EQ(m_spyChanged.count(), 2);
    EXPECT_EQ(count.GetValue(), 11);
}

} // namespace
} // namespace quillon::test
