// COptionTree on the offscreen platform: numbering, rows and columns, the divider, the
// description pane, each kind of editor and when an edit is reported, with a recorder in place
// of the folder browser.
#include "ui/kit/OptionTreeFixture.h"

#include "ui/kit/Theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include <climits>

namespace quillon::test {
namespace {

// Each item's number is its insertion position. FindItem finds every number from kGeneral to
// kCount and nothing outside that range. Because arrLabels is read at nItem - 1, the first label
// belongs to number one.
TEST_F(OptionTreeTest, ItemsAreNumberedInInsertionOrderAndShownInRows)
{
    const char* arrLabels[] = {"General", "Mode", "Amount", "Folder", "Secret", "More", "Locked", "Count"};
    for (int nItem = kGeneral; nItem <= kCount; ++nItem) {
        ASSERT_NE(m_tree.FindItem(nItem), nullptr) << nItem;
        EXPECT_EQ(Item(nItem).GetNumber(), nItem);
        EXPECT_EQ(Item(nItem).GetLabel(), arrLabels[nItem - 1]);
        // Expanded, every item has a 21-pixel row of its own, in order.
        EXPECT_EQ(m_tree.GetRowRect(Item(nItem)),
                  QRect(0, (nItem - 1) * 21, m_tree.GetListViewport()->width(), 21));
    }
    // Number zero and one past the last item are both unassigned, so the lookup yields null rather
    // than a neighbour.
    EXPECT_EQ(m_tree.FindItem(0), nullptr);
    EXPECT_EQ(m_tree.FindItem(kCount + 1), nullptr);
    // Amount is nested under Mode. More is a top-level heading, so it has no parent.
    EXPECT_EQ(Item(kAmount).GetParent(), &Item(kMode));
    EXPECT_EQ(Item(kMore).GetParent(), nullptr);
    // The divider takes its own pixel column, so the value column begins one pixel to its right.
    EXPECT_EQ(m_tree.GetValueRect(Item(kMode)).left(), m_tree.GetDividerX() + 1);
}

// Whole labels at their font's width: the divider stands right of the longest label (with its
// indentation), a heading's bold label fits its row, and the divider moves with the labels and
// the font.
TEST_F(OptionTreeTest, NameColumnFitsTheLongestName)
{
    // sendPostedEvents delivers the queued resize and layout events, so the rectangles measured
    // below reflect the new width.
    m_wnd.resize(800, 400);
    QApplication::sendPostedEvents();
    // Walks the items by number until the first gap. The font is bold for headings so the measured
    // text matches what is drawn. Every label rectangle must hold its text, and each value row
    // must end left of the divider. Example: a 120-pixel rectangle with 118.6 pixels of text
    // leaves int(1.4) = 1.
    const auto fnSlack = [this] { // the least room left beside a value row's label
        int nSlack = INT_MAX;
        for (int nItem = 1; m_tree.FindItem(nItem) != nullptr; ++nItem) {
            QFont font = m_tree.font();
            font.setBold(Item(nItem).IsCategory());
            const qreal dText = QFontMetricsF(font).horizontalAdvance(Item(nItem).GetLabel());
            const QRect rcLabel = m_tree.GetLabelRect(Item(nItem));
            EXPECT_GE(rcLabel.width(), dText) << Item(nItem).GetLabel().toStdString();
            if (!Item(nItem).IsCategory()) {
                EXPECT_LT(rcLabel.right(), m_tree.GetDividerX()) << nItem;
                nSlack = std::min(nSlack, static_cast<int>(rcLabel.width() - dText));
            }
        }
        return nSlack;
    };
    // A slack of at most two pixels means the tightest label sits right against the divider, so
    // that label decides where the divider goes.
    EXPECT_LE(fnSlack(), 2) << "the longest label places the divider";
    int nDivider = m_tree.GetDividerX();

    // The new item goes under Amount, which is already under Mode, so it sits one level deeper.
    // ExpandAll makes sure its row is shown before it is measured.
    auto* pLong = m_tree.InsertItem<COptionMaskedText>(&Item(kAmount), "A rather long name of a value", "");
    m_tree.ExpandAll();
    // Each extra level moves the label 10 pixels to the right, and that indentation counts toward
    // the width the divider must clear.
    EXPECT_EQ(m_tree.GetLabelRect(*pLong).left(), m_tree.GetLabelRect(Item(kAmount)).left() + 10);
    EXPECT_GT(m_tree.GetDividerX(), nDivider);
    EXPECT_LE(fnSlack(), 2);
    nDivider = m_tree.GetDividerX();

    // Growing the font by 1.3 widens every label. The divider must move right again, and the slack
    // must still be at most two, so the layout is recomputed when the font changes.
    QFont fontLarge = m_tree.font();
    fontLarge.setPointSizeF(fontLarge.pointSizeF() * 1.3);
    m_tree.setFont(fontLarge);
    EXPECT_GT(m_tree.GetDividerX(), nDivider);
    EXPECT_LE(fnSlack(), 2);
}

// Headings are filled with the brand colour across the whole row, including the divider's column.
// A plain item is shaded only in its expand column and keeps the base colour elsewhere.
TEST_F(OptionTreeTest, CategoryRowsAndTheExpandColumnAreShaded)
{
    // One grab serves every pixel check. nRight samples a column just inside the right edge of
    // each row.
    const QImage img = Grab();
    const int nRight = img.width() - 3;
    for (const int nCategory : {kGeneral, kMore}) {
        const int nY = m_tree.GetRowRect(Item(nCategory)).center().y();
        EXPECT_EQ(img.pixel(nRight, nY), BrandColor().rgb()) << nCategory;
        EXPECT_EQ(img.pixel(m_tree.GetDividerX(), nY), BrandColor().rgb()) << "no divider across a heading";
    }
    // An item without children: only the shading in the expand column.
    const int nY = m_tree.GetRowRect(Item(kSecret)).center().y();
    // x = 8 falls in the expand column, the same spot the expand-box test clicks.
    EXPECT_EQ(img.pixel(8, nY), m_tree.palette().color(QPalette::Button).rgb());
    // Sampling one pixel below the row's top lands inside Secret's row, away from the row above
    // it.
    EXPECT_EQ(img.pixel(nRight, m_tree.GetRowRect(Item(kSecret)).top() + 1),
              m_tree.palette().color(QPalette::Base).rgb());
}

// A click at x = 8 on Mode's row toggles its children. While they are collapsed, Amount has no row
// and Folder moves up into Amount's place, the third row at 2 * 21.
TEST_F(OptionTreeTest, ExpandBoxHidesAndShowsTheChildren)
{
    const QPoint ptBox(8, m_tree.GetRowRect(Item(kMode)).center().y());
    // The first click collapses Mode; the second click at the same point expands it again.
    QTest::mouseClick(m_tree.GetListViewport(), Qt::LeftButton, {}, ptBox);
    EXPECT_TRUE(m_tree.GetRowRect(Item(kAmount)).isEmpty());
    EXPECT_EQ(m_tree.GetRowRect(Item(kFolder)).top(), 2 * 21);
    QTest::mouseClick(m_tree.GetListViewport(), Qt::LeftButton, {}, ptBox);
    EXPECT_EQ(m_tree.GetRowRect(Item(kAmount)).top(), 2 * 21);
    // The keys do the same for the selected item.
    QTest::keyClick(m_tree.GetListViewport(), Qt::Key_Left);
    // The box clicks leave Mode selected, so Left collapses it here and Right expands it again.
    EXPECT_TRUE(m_tree.GetRowRect(Item(kAmount)).isEmpty());
    QTest::keyClick(m_tree.GetListViewport(), Qt::Key_Right);
    EXPECT_FALSE(m_tree.GetRowRect(Item(kAmount)).isEmpty());
}

// The window is made shorter than seven rows so Locked, the seventh row, starts outside the view.
TEST_F(OptionTreeTest, RowsScrollIntoViewAndTheEditorFollowsThem)
{
    QWidget* pViewport = m_tree.GetListViewport();
    m_wnd.resize(400, 200);
    QApplication::sendPostedEvents();
    // Without this guard the scrolling checks below would pass trivially.
    ASSERT_LT(pViewport->height(), 7 * 21);
    ClickLabel(kGeneral);
    // Six Down presses move from General, row one, to Locked, row seven.
    for (int nKey = 0; nKey < 6; ++nKey) {
        QTest::keyClick(pViewport, Qt::Key_Down);
    }
    EXPECT_EQ(m_tree.GetSelectedItem(), &Item(kLocked));
    // The view scrolls only as far as needed, so Locked's last pixel lands on the viewport's last
    // pixel line. QRect::bottom is inclusive, hence height - 1.
    EXPECT_EQ(m_tree.GetRowRect(Item(kLocked)).bottom(), pViewport->height() - 1);

    // An editor is open while the list scrolls. It must move with Secret's value rectangle instead
    // of staying where it was placed.
    ClickValue(kSecret);
    ASSERT_NE(m_tree.GetActiveEditor(), nullptr);
    QScrollBar* pScroll = nullptr;
    // The tree may hold more than one scroll bar; the last vertical one found is used.
    for (QScrollBar* pBar : m_tree.findChildren<QScrollBar*>()) {
        pScroll = pBar->orientation() == Qt::Vertical ? pBar : pScroll;
    }
    ASSERT_NE(pScroll, nullptr);
    // Scrolling back to the top brings General's row to y = 0.
    pScroll->setValue(0);
    EXPECT_EQ(m_tree.GetRowRect(Item(kGeneral)).top(), 0);
    EXPECT_EQ(m_tree.GetActiveEditor()->geometry(), m_tree.GetValueRect(Item(kSecret)));
}

// Dragging clamps the divider to between 16 and width - 16 pixels. A drag to 3 stops at 16, a drag
// to width - 2 stops at width - 16, and 200 and 120 are kept as given.
TEST_F(OptionTreeTest, DividerStaysSixteenPixelsFromEitherEdge)
{
    const int nWidth = m_tree.GetListViewport()->width();
    const int nY = m_tree.GetRowRect(Item(kMode)).center().y();
    const struct {
        int nTo;
        int nExpected;
    } arrCases[] = {{200, 200}, {3, 16}, {16, 16}, {nWidth - 2, nWidth - 16}, {120, 120}};
    for (const auto& c : arrCases) {
        // Each drag starts from the divider's current position, so every case grabs the divider
        // wherever the previous case left it.
        Drag(QPoint(m_tree.GetDividerX(), nY), QPoint(c.nTo, nY));
        EXPECT_EQ(m_tree.GetDividerX(), c.nExpected) << "dragged to " << c.nTo;
        // The value column keeps starting one pixel right of the divider wherever it ends up.
        EXPECT_EQ(m_tree.GetValueRect(Item(kMode)).left(), c.nExpected + 1);
    }
    // The drags run across Mode's row, yet grabbing the divider must not count as a click on the
    // value.
    EXPECT_EQ(m_tree.GetActiveEditor(), nullptr) << "a drag opens no editor";
}

TEST_F(OptionTreeTest, DescriptionPaneShowsTheSelectedItem)
{
    // The pane's widgets are looked up by object name, so renaming them breaks these lookups.
    auto* pPane = m_tree.findChild<QFrame*>("descriptionPane");
    auto* pTitle = m_tree.findChild<QLabel*>("descriptionTitle");
    auto* pText = m_tree.findChild<QLabel*>("descriptionText");
    ASSERT_TRUE(pPane && pTitle && pText);
    // The pane is a 50-pixel strip along the bottom of the tree, as wide as the tree.
    EXPECT_EQ(pPane->geometry(), QRect(0, m_tree.height() - 50, m_tree.width(), 50));
    // The sample point is six pixels in from the bottom-right corner, inside the sunken frame,
    // where the fill is the brand colour.
    EXPECT_EQ(pPane->grab().toImage().pixel(pPane->width() - 6, pPane->height() - 6), BrandColor().rgb());
    EXPECT_EQ(pPane->frameShadow(), QFrame::Sunken);
    // Nothing is selected yet, so both the title and the text start empty.
    EXPECT_TRUE(pTitle->text().isEmpty());
    EXPECT_TRUE(pText->text().isEmpty());
    EXPECT_TRUE(pTitle->font().bold());
    EXPECT_TRUE(pText->wordWrap());
    // The title is inset four pixels beyond the frame on both axes.
    EXPECT_EQ(pTitle->geometry().topLeft(), QPoint(pPane->frameWidth() + 4, pPane->frameWidth() + 4));

    // Selected by its label, by its value, by a key, and read-only items too.
    ClickLabel(kFolder);
    // A click on the label selects the item, and the pane takes the item's label and description.
    EXPECT_EQ(m_tree.GetSelectedItem(), &Item(kFolder));
    EXPECT_EQ(pTitle->text(), "Folder");
    EXPECT_EQ(pText->text(), "Where to.");
    // A click on a read-only item's value still selects it and updates the pane, though no editor
    // opens.
    ClickValue(kLocked);
    EXPECT_EQ(pTitle->text(), "Locked");
    EXPECT_EQ(pText->text(), "Cannot change.");
    ClickLabel(kMore);
    // Down from More reaches Locked, the next row, and Up goes back. Keyboard moves update the
    // pane just as clicks do.
    QTest::keyClick(m_tree.GetListViewport(), Qt::Key_Down);
    EXPECT_EQ(pTitle->text(), "Locked");
    QTest::keyClick(m_tree.GetListViewport(), Qt::Key_Up);
    EXPECT_EQ(pTitle->text(), "More");
    EXPECT_EQ(pText->text(), "More things.");
}

// Mode's editor is a non-editable combo box holding three choices, with its list closed. Opening
// and closing the list, and choosing with Down and Return, neither closes the editor nor reports a
// change. The report comes once the editor loses focus to another row.
TEST_F(OptionTreeTest, DropDownOpensClosedAndReportsWhenItLosesTheFocus)
{
    ClickValue(kMode);
    auto* pCombo = qobject_cast<QComboBox*>(m_tree.GetActiveEditor());
    ASSERT_NE(pCombo, nullptr);
    EXPECT_TRUE(pCombo->hasFocus());
    EXPECT_FALSE(pCombo->view()->isVisible()) << "the list opens only when the user opens it";
    EXPECT_FALSE(pCombo->isEditable());
    EXPECT_EQ(pCombo->count(), 3);
    EXPECT_EQ(pCombo->itemText(2), "Three");
    EXPECT_EQ(pCombo->currentIndex(), 0);
    EXPECT_EQ(pCombo->geometry(), m_tree.GetValueRect(Item(kMode)));

    // Opening and closing its own list is no change of focus.
    pCombo->showPopup();
    pCombo->hidePopup();
    // Return in the combo box only confirms the choice in its list. It does not commit, unlike
    // Return in a text editor.
    QTest::keyClick(pCombo, Qt::Key_Down);
    QTest::keyClick(pCombo, Qt::Key_Return);
    EXPECT_EQ(m_spyChanged.count(), 0);
    EXPECT_EQ(m_tree.GetActiveEditor(), pCombo);
    // Until then the item gives what its editor shows.
    EXPECT_EQ(ItemAs<COptionDropDown>(kMode).GetChoice(), 1);

    // Selecting another row closes the editor. It also sends one report, whose first argument is
    // the edited item's number.
    ClickLabel(kSecret);
    ASSERT_EQ(m_spyChanged.count(), 1);
    EXPECT_EQ(m_spyChanged[0][0].toInt(), kMode);
    EXPECT_EQ(m_tree.GetActiveEditor(), nullptr);
    EXPECT_EQ(ItemAs<COptionDropDown>(kMode).GetChoice(), 1);
    // The committed choice 1 reads as its text, the second of the three choices.
    EXPECT_EQ(Item(kMode).GetValueText(), "Two");
}

// Each kind of editor — drop-down, spinner and masked text — commits and closes when the focus
// moves to a window outside the tree. The spy is cleared each round so the count belongs to that
// item alone.
TEST_F(OptionTreeTest, EveryEditorReportsWhenTheFocusLeavesTheTree)
{
    for (const int nItem : {kMode, kAmount, kSecret}) {
        m_spyChanged.clear();
        ClickValue(nItem);
        ASSERT_NE(m_tree.GetActiveEditor(), nullptr) << nItem;
        // The tree must not pull the focus back after committing; the assertion below checks that
        // it stays outside.
        m_wndOutside.setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(m_spyChanged.count(), 1) << nItem;
        EXPECT_EQ(m_spyChanged[0][0].toInt(), nItem);
        EXPECT_EQ(m_tree.GetActiveEditor(), nullptr);
        EXPECT_TRUE(m_wndOutside.hasFocus()) << "the focus stays where it went";
    }
}

// SetChoice keeps only indices 0 to 2, which are valid for three choices. 3, -1 and 99 are all
// stored as -1.
TEST_F(OptionTreeTest, DropDownSelectionOutsideItsChoicesIsNone)
{
    auto& mode = ItemAs<COptionDropDown>(kMode);
    const struct {
        int nSet;
        int nExpected;
    } arrCases[] = {{2, 2}, {3, -1}, {-1, -1}, {99, -1}, {0, 0}};
    for (const auto& c : arrCases) {
        mode.SetChoice(c.nSet);
        EXPECT_EQ(mode.GetChoice(), c.nExpected) << c.nSet;
    }
    // With no choice the value text is empty, and the editor opens with its combo box showing no
    // index.
    mode.SetChoice(5);
    EXPECT_EQ(mode.GetValueText(), "");
    ClickValue(kMode);
    auto* pCombo = qobject_cast<QComboBox*>(m_tree.GetActiveEditor());
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->currentIndex(), -1);
    // Leaving still sends one report even though nothing was chosen, and the item stays at -1.
    ClickLabel(kGeneral);
    EXPECT_EQ(m_spyChanged.count(), 1);
    EXPECT_EQ(mode.GetChoice(), -1);
}

// Amount's editor is a line edit with up and down buttons. The cases show a range of 1 to 1000:
// "1" down stays 1, "999" up gives 1000, "2500" down clamps to 1000, "0" up gives 1, and empty
// text down gives 1. Clicking a button leaves the focus in the box.
TEST_F(OptionTreeTest, SpinnerButtonsStayWithinTheBoundsAndKeepTheFocusInTheBox)
{
    ClickValue(kAmount);
    QLineEdit* pBox = EditorText();
    ASSERT_NE(pBox, nullptr);
    EXPECT_TRUE(pBox->hasFocus());
    auto* pUp = m_tree.GetActiveEditor()->findChild<QToolButton*>("spinUp");
    auto* pDown = m_tree.GetActiveEditor()->findChild<QToolButton*>("spinDown");
    ASSERT_TRUE(pUp && pDown);
    const struct {
        const char* szFrom;
        bool bUp;
        const char* szTo;
    } arrCases[] = {{"5", true, "6"},      {"5", false, "4"},       {"1", false, "1"}, {"1000", true, "1000"},
                    {"999", true, "1000"}, {"2500", false, "1000"}, {"0", true, "1"},  {"", false, "1"}};
    for (const auto& c : arrCases) {
        pBox->setText(c.szFrom);
        // Each case sets the text directly, so the buttons must work from whatever text is there,
        // even text outside the range.
        QTest::mouseClick(c.bUp ? pUp : pDown, Qt::LeftButton);
        EXPECT_EQ(pBox->text(), c.szTo) << c.szFrom << (c.bUp ? " up" : " down");
    }
    pBox->setText("7");
    // The Up key steps the same way as the button. Steps are not commits, so no report follows.
    QTest::keyClick(pBox, Qt::Key_Up);
    EXPECT_EQ(pBox->text(), "8");
    EXPECT_TRUE(pBox->hasFocus());
    EXPECT_EQ(m_spyChanged.count(), 0);
}

// Only digits are accepted as typed. "0x2-500" leaves "02500", and its leading zero is kept
// through the commit. The number read from it is 2500.
TEST_F(OptionTreeTest, SpinnerKeepsTypedDigitsAsTyped)
{
    ClickValue(kAmount);
    QLineEdit* pBox = EditorText();
    ASSERT_NE(pBox, nullptr);
    pBox->clear();
    QTest::keyClicks(pBox, "0x2-500");
    EXPECT_EQ(pBox->text(), "02500") << "only digits can be typed";
    ClickLabel(kFolder);
    ASSERT_EQ(m_spyChanged.count(), 1);
    EXPECT_EQ(m_spyChanged[0][0].toInt(), kAmount);
    auto& amount = ItemAs<COptionSpinner>(kAmount);
    EXPECT_EQ(amount.GetText(), "02500");
    EXPECT_EQ(amount.GetValueText(), "02500");
    EXPECT_EQ(amount.GetSpinNumber(), 2500);
}

// GetSpinNumber reads the run of digits at the start of the text. A leading space or minus sign
// gives 0, and a run too large for an int gives INT_MAX. The spinner's 1 to 1000 bounds are not
// applied here: "" gives 0 and "2500" gives 2500.
TEST(OptionTreeSpinner, NumberIsTheLeadingDigits)
{
    const struct {
        const char* szText;
        int nNumber;
    } arrCases[] = {{"", 0},   {"abc", 0}, {"12ab", 12},   {"007", 7},
                    {" 5", 0}, {"-3", 0},  {"2500", 2500}, {"99999999999", INT_MAX}};
    COptionSpinner spinner(1, 1000);
    for (const auto& c : arrCases) {
        spinner.SetText(c.szText);
        EXPECT_EQ(spinner.GetSpinNumber(), c.nNumber) << '"' << c.szText << '"';
    }
}

// The secret is typed into a password-mode line edit, so its three characters display as three
// asterisks. Return commits, closes the editor and hands the focus back to the list. The item
// stores the plain text but shows it masked.
TEST_F(OptionTreeTest, MaskedTextCommitsOnEnterAndEscapeCancels)
{
    ClickValue(kSecret);
    auto* pEdit = qobject_cast<QLineEdit*>(m_tree.GetActiveEditor());
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->echoMode(), QLineEdit::Password);
    QTest::keyClicks(pEdit, "pw1");
    EXPECT_EQ(pEdit->displayText(), "***");
    QTest::keyClick(pEdit, Qt::Key_Return);
    ASSERT_EQ(m_spyChanged.count(), 1);
    EXPECT_EQ(m_spyChanged[0][0].toInt(), kSecret);
    EXPECT_EQ(m_tree.GetActiveEditor(), nullptr);
    EXPECT_TRUE(m_tree.GetListViewport()->parentWidget()->hasFocus()) << "the focus goes back to the list";
    auto& secret = ItemAs<COptionMaskedText>(kSecret);
    EXPECT_EQ(secret.GetText(), "pw1");
    EXPECT_EQ(secret.GetValueText(), "***");

    // Reopening shows the stored text. Anything typed and then dropped with Escape leaves the
    // stored text as it was and sends no second report.
    ClickValue(kSecret);
    pEdit = qobject_cast<QLineEdit*>(m_tree.GetActiveEditor());
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->text(), "pw1");
    QTest::keyClicks(pEdit, "xyz");
    QTest::keyClick(pEdit, Qt::Key_Escape);
    EXPECT_EQ(m_tree.GetActiveEditor(), nullptr);
    EXPECT_EQ(secret.GetText(), "pw1");
    EXPECT_EQ(m_spyChanged.count(), 1);
}

// Return neither closes the drop-down nor, later, the spinner. The only report comes from opening
// the spinner, which takes the focus from the drop-down and commits it.
TEST_F(OptionTreeTest, EnterCommitsOnlyTheTextEditor)
{
    ClickValue(kMode);
    ASSERT_NE(m_tree.GetActiveEditor(), nullptr);
    QTest::keyClick(m_tree.GetActiveEditor(), Qt::Key_Return);
    ClickValue(kAmount);
    ASSERT_NE(EditorText(), nullptr);
    QTest::keyClick(EditorText(), Qt::Key_Return);
    // Opening the spinner took the focus from the drop-down: that one report only.
    ASSERT_EQ(m_spyChanged.count(), 1);
    EXPECT_EQ(m_spyChanged[0][0].toInt(), kMode);
    // After Return in the spinner's box, its editor is still the active one.
    EXPECT_NE(m_tree.GetActiveEditor(), nullptr);
}

// Clicking the folder's value asks the recorder for a folder, starting from the current one ("" at
// first) with the item's prompt. An emptied m_strBrowsedFolder stands for a cancelled browse,
// which keeps the folder as it was. No editor opens and no report is sent. A read-only folder does
// not browse at all.
TEST_F(OptionTreeTest, FolderBrowsesFromItsFolderAndKeepsItWhenCancelled)
{
    auto& folder = ItemAs<COptionFolder>(kFolder);
    EXPECT_EQ(folder.GetValueText(), "No selection made.");

    m_dialogs.m_strBrowsedFolder = "/data/out/";
    ClickValue(kFolder);
    EXPECT_EQ(m_dialogs.m_nBrowseRequests, 1);
    EXPECT_EQ(m_dialogs.m_strBrowseStart, "");
    EXPECT_EQ(m_dialogs.m_strBrowsePrompt, "Pick one.");
    EXPECT_EQ(folder.GetFolder(), "/data/out/");
    EXPECT_EQ(folder.GetValueText(), "/data/out/");

    m_dialogs.m_strBrowsedFolder.reset();
    ClickValue(kFolder);
    EXPECT_EQ(m_dialogs.m_nBrowseRequests, 2);
    EXPECT_EQ(m_dialogs.m_strBrowseStart, "/data/out/");
    EXPECT_EQ(folder.GetFolder(), "/data/out/");

    EXPECT_EQ(m_tree.GetActiveEditor(), nullptr);
    EXPECT_EQ(m_spyChanged.count(), 0) << "a folder item sends no report";

    // The request count stays at two, so a read-only item's click never reaches the browser.
    folder.SetReadOnly(true);
    ClickValue(kFolder);
    EXPECT_EQ(m_dialogs.m_nBrowseRequests, 2);
}

// A folder can be cleared with its clear button, or with Delete or Backspace on its selected row.
// The button exists only while a folder is set and the item is editable. It lies inside the value
// rectangle but away from its centre, so a click on the value still browses.
TEST_F(OptionTreeTest, FolderIsSetBackToNoneByItsClearButtonOrByDelete)
{
    auto& folder = ItemAs<COptionFolder>(kFolder);
    EXPECT_TRUE(m_tree.GetClearButtonRect(folder).isEmpty()) << "no folder, nothing to clear";
    m_dialogs.m_strBrowsedFolder = "/data/out/";
    ClickValue(kFolder);
    const QRect rcClear = m_tree.GetClearButtonRect(folder);
    ASSERT_FALSE(rcClear.isEmpty());
    EXPECT_TRUE(m_tree.GetValueRect(folder).contains(rcClear));
    EXPECT_FALSE(rcClear.contains(m_tree.GetValueRect(folder).center())) << "the value itself still browses";

    // The click clears the folder without browsing, and the button disappears because there is
    // nothing left to clear.
    QTest::mouseClick(m_tree.GetListViewport(), Qt::LeftButton, {}, rcClear.center());
    EXPECT_EQ(folder.GetFolder(), "");
    EXPECT_EQ(folder.GetValueText(), "No selection made.");
    EXPECT_EQ(m_dialogs.m_nBrowseRequests, 1) << "clearing opens no browser";
    EXPECT_TRUE(m_tree.GetClearButtonRect(folder).isEmpty());

    // Both keys act on the selected folder row, so each round sets the folder again and selects
    // its label first.
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        folder.SetFolder("/data/out/");
        ClickLabel(kFolder);
        QTest::keyClick(m_tree.GetListViewport(), key);
        EXPECT_EQ(folder.GetFolder(), "") << key;
    }
    EXPECT_EQ(m_spyChanged.count(), 0) << "like a chosen folder, a cleared one is not reported";

    // While read-only, the item shows no clear button and ignores Delete, so the folder stays set.
    folder.SetFolder("/data/out/");
    folder.SetReadOnly(true);
    EXPECT_TRUE(m_tree.GetClearButtonRect(folder).isEmpty());
    ClickLabel(kFolder);
    QTest::keyClick(m_tree.GetListViewport(), Qt::Key_Delete);
    EXPECT_EQ(folder.GetFolder(), "/data/out/");
}

// A read-only item is selected by a click on its value, but neither that click nor Return opens an
// editor.
TEST_F(OptionTreeTest, ReadOnlyItemIsSelectedButNotEdited)
{
    ClickValue(kLocked);
    EXPECT_EQ(m_tree.GetSelectedItem(), &Item(kLocked));
    EXPECT_EQ(m_tree.GetActiveEditor(), nullptr);
    QTest::keyClick(m_tree.GetListViewport(), Qt::Key_Return);
    EXPECT_EQ(m_tree.GetActiveEditor(), nullptr);

    // Editable again, the same click opens the editor.
    Item(kLocked).SetReadOnly(false);
    // After the item is made editable, Refresh is called on it before the next click. The same
    // click then opens the item's combo box.
    m_tree.Refresh(&Item(kLocked));
    ClickValue(kLocked);
    EXPECT_NE(qobject_cast<QComboBox*>(m_tree.GetActiveEditor()), nullptr);
}

} // namespace
} // namespace quillon::test
