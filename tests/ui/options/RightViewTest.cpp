// The options view on the offscreen platform: the eighteen items built from the options record,
// edits reaching the record when committed or when the tree is read, the read-only rules, the
// passwords and the output folder, with a recorder in place of the folder browser.
#include "ui/options/RightViewFixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <filesystem>
#include <iterator>

namespace quillon::test {
namespace {

using O = ConversionOptions;

// Long because it lists every item of the tree: one row of expectations each.
TEST_F(RightViewTest, DefaultOptionsShowEveryItemInOrder)
{
    // Built from the fixture's record left as it is, so every value row below is what the view
    // shows for that untouched record.
    Build();
    // nParent is the item number of the parent row, or 0 for a category. arrChoices holds a
    // drop-down's choices, a suggested text's suggestions or a spin box's end texts, and is empty
    // for every other kind of item.
    struct SRow {
        int nParent;
        const char* szLabel;
        const char* szDescription;
        const char* szValue;
        bool bReadOnly;
        QStringList arrChoices;
    };
    const QStringList arrYesNo{"Yes", "No"};
    // Row i describes item i + 1, so a parent number is a position in this array: Begin Page's
    // parent 2 is the Page Range row, and Html Meta's parent 8 is Output Mode.
    const SRow arrRows[] = {
        {0, "Output General Options", "General output options.", "", false, {}},
        {1, "Page Range", "Output page range.", "All Pages", false, {"All Pages", "Selected Pages"}},
        {2, "Begin Page", "Begin page.", "1", true, {}},
        {2, "End Page", "End page.", "1000", true, {}},
        {1, "Open Results", "Open the result html file or directory when finished converting.", "Yes", false,
         arrYesNo},
        {0, "Output Options", "Output options.", "", false, {}},
        {6,
         "Output Directory",
         "Output file directory. Save all the output files to this directory. Null for pdf file directory.",
         "No selection made.",
         false,
         {}},
        {6,
         "Output Mode",
         "Output mode. Generate text file or simple html file.",
         "Text File",
         false,
         {"Text File", "Simple HTML File"}},
        {8, "Html Meta", "When generated a simple HTML file, including this meta information.", "Yes", true,
         arrYesNo},
        {6, "Text Layout", "Maintain the original physical layout of the text.", "Yes", false, arrYesNo},
        {6, "Raw Mode", "Keep strings in content stream order.", "No", false, arrYesNo},
        {6,
         "End-of-Line",
         "Output end-of-line convention.",
         "DOS(Windows)",
         false,
         {"DOS(Windows)", "Unix", "Mac"}},
        {6, "Page Breaks", "Don't insert page breaks (form feed characters) between pages.", "Yes", false,
         arrYesNo},
        {0, "PDF Security Options", "PDF security options.", "", false, {}},
        {14, "Owner Password", "PDF file owner password. Blank for null.", "", false, {}},
        {14, "User Password", "PDF file user password. Blank for null.", "", false, {}},
        {0, "Batch Options", "Batch options.", "", false, {}},
        {17,
         "Parallel Conversions",
         "Number of files converted at the same time, each in its own process. Automatic for one per "
         "processor.",
         "Automatic",
         false,
         {"Automatic", "64"}},
        {17,
         "Report Problems",
         "Where a run reports a file it cannot convert: in a message box that waits for the user, or in the "
         "file list's Result column only.",
         "In a Message Box",
         false,
         {"In a Message Box", "In the File List"}},
        {17, "Skip Up-to-date Files",
         "Files whose output was made from the PDF file as it is now, with the same output options, are not "
         "converted again.",
         "No", false, arrYesNo},
        {0, "Text Options", "Text options.", "", false, {}},
        {21,
         "Text Encoding",
         "Encoding of the output text. Latin-1 holds Western European characters only; UTF-8 holds every "
         "language.",
         "Latin-1",
         false,
         {"Latin-1", "UTF-8"}},
        {21, "Read Scanned Pages",
         "Pages that have no text but a picture, such as scanned pages, are read by OCR.", "No", false,
         arrYesNo},
        {21,
         "OCR Language",
         "Language of the scanned pages: Tesseract codes, joined by + for several, such as eng+deu.",
         "eng",
         true,
         {"deu", "eng", "fra"}},
    };
    // Checked first so that an item added without a row fails here instead of the loop reading
    // past the end of arrRows.
    ASSERT_EQ(std::size(arrRows), static_cast<size_t>(kItemCount));
    // Item numbers run from 1 to kItemCount with no gaps.
    for (int nItem = 1; nItem <= kItemCount; ++nItem) {
        const SRow& row = arrRows[nItem - 1];
        ASSERT_NE(Tree().FindItem(nItem), nullptr) << nItem;
        const COptionItem& item = Item(nItem);
        EXPECT_EQ(item.GetLabel(), row.szLabel) << nItem;
        EXPECT_EQ(item.GetDescription(), row.szDescription) << nItem;
        // For a category nParent is 0, so its GetParent is compared with whatever FindItem(0)
        // returns.
        EXPECT_EQ(item.GetParent(), Tree().FindItem(row.nParent)) << nItem;
        EXPECT_EQ(item.IsCategory(), row.nParent == 0) << nItem;
        EXPECT_EQ(item.GetValueText(), row.szValue) << nItem;
        EXPECT_EQ(item.IsReadOnly(), row.bReadOnly) << nItem;
        // The choices of a drop-down, the suggestions of a text, the ends of a spin box.
        const auto* pDropDown = dynamic_cast<const COptionDropDown*>(&item);
        const auto* pSuggested = dynamic_cast<const COptionSuggestedText*>(&item);
        const auto* pSpinBox = dynamic_cast<const COptionSpinBox*>(&item);
        // At most one of the three casts succeeds for an item. For the spin box this gives its two
        // end texts, "Automatic" and "64" for Parallel Conversions. Any other item must match an
        // empty row.arrChoices.
        EXPECT_EQ(pDropDown != nullptr    ? pDropDown->GetChoices()
                  : pSuggested != nullptr ? pSuggested->GetSuggestions()
                  : pSpinBox != nullptr   ? pSpinBox->GetValueTexts()
                                          : QStringList(),
                  row.arrChoices)
            << nItem;
        // Everything is expanded, so every item has its row, in item order.
        EXPECT_EQ(Tree().GetRowRect(item).top(), (nItem - 1) * COptionTree::kRowHeight) << nItem;
    }
    // One past the last item number must not be found, so the tree holds exactly kItemCount
    // numbered items.
    EXPECT_EQ(Tree().FindItem(kItemCount + 1), nullptr);
    EXPECT_EQ(Tree().geometry(), m_pView->rect()) << "the tree is the view's whole area";
}

// Each rule drop-down must grey or ungrey its dependent items as soon as a choice is made, without
// changing the values those items show or store.
TEST_F(RightViewTest, ChoicesSwitchTheReadOnlyItemsAtOnceAndKeepTheirValues)
{
    // These non-default dependent values are set before Build, so any reset caused by a switch
    // would show up in the final checks.
    m_options.m_nStartPage = 3;
    m_options.m_nEndPage = 7;
    m_options.m_nHtmlMeta = 1;
    m_options.m_strOcrLanguage = "chi_sim+eng";
    Build();
    // Values are matched by position in arrDependent. Html Meta stored as 1 shows "No" because its
    // choices are Yes then No, so index 1 is the second choice.
    const struct {
        int nRule;
        int O::*pnRuleField;
        int nReadOnlyChoice; // the rule's choice that makes the dependent items read-only
        std::vector<int> arrDependent;
        std::vector<const char*> arrValues;
    } arrCases[] = {
        {kItemPageRange, &O::m_nPageRange, 0, {kItemBeginPage, kItemEndPage}, {"3", "7"}},
        {kItemOutputMode, &O::m_nOutputMode, 0, {kItemHtmlMeta}, {"No"}},
        {kItemReadScannedPages, &O::m_nReadScannedPages, 1, {kItemOcrLanguage}, {"chi_sim+eng"}},
    };
    for (const auto& c : arrCases) {
        // Choosing 1, then 0, then 1 crosses the read-only boundary in both directions. Read
        // Scanned Pages has its read-only choice at 1, the opposite of the other two rules.
        for (const int nChoice : {1, 0, 1}) {
            Choose(c.nRule, nChoice);
            // Choose commits the choice, so the record follows each switch at once.
            EXPECT_EQ(m_options.*c.pnRuleField, nChoice) << c.nRule;
            for (size_t i = 0; i < c.arrDependent.size(); ++i) {
                const COptionItem& item = Item(c.arrDependent[i]);
                EXPECT_EQ(item.IsReadOnly(), nChoice == c.nReadOnlyChoice)
                    << c.arrDependent[i] << " after choice " << nChoice;
                EXPECT_EQ(item.GetValueText(), c.arrValues[i]) << c.arrDependent[i];
                // Editable means its value opens an editor on the next click.
                ClickValue(c.arrDependent[i]);
                // A read-only item opens no editor, so this checks the state the user actually
                // meets rather than only the flag.
                EXPECT_EQ(Tree().GetActiveEditor() != nullptr, nChoice != c.nReadOnlyChoice)
                    << c.arrDependent[i];
                // Clicking a category label closes any open editor before the next item is
                // clicked.
                ClickLabel(kItemGeneralOptions);
            }
        }
    }
    // After six switches per rule the dependents' fields still hold their values from before
    // Build.
    EXPECT_EQ(m_options.m_nStartPage, 3);
    EXPECT_EQ(m_options.m_nEndPage, 7);
    EXPECT_EQ(m_options.m_nHtmlMeta, 1);
    EXPECT_EQ(m_options.m_strOcrLanguage, "chi_sim+eng");
}

// A drop-down that was picked but never committed must still reach the record when
// ReadOptionsFromTree runs.
TEST_F(RightViewTest, UnreportedChoiceReachesTheRecordWhenTheTreeIsRead)
{
    Build();
    // Left by a click on a button that takes no focus, the drop-down reports nothing.
    Pick(kItemPageRange, 1);
    // The start button takes no focus, so the drop-down is never left and reports nothing.
    QTest::mouseClick(&m_btnStart, Qt::LeftButton);
    EXPECT_TRUE(Reported().empty());
    EXPECT_EQ(m_options.m_nPageRange, 0);
    // IsAllPagesChosen reads the choice shown in the drop-down, not m_nPageRange, which is still
    // 0.
    EXPECT_FALSE(m_pView->IsAllPagesChosen()) << "what the drop-down shows counts";
    m_pView->ReadOptionsFromTree();
    EXPECT_EQ(m_options.m_nPageRange, 1);
    // The record now holds Selected Pages, yet Begin Page stays greyed, because only a committed
    // choice applies the rule.
    EXPECT_TRUE(Item(kItemBeginPage).IsReadOnly()) << "reading the tree leaves read-only states alone";
    ClickLabel(kItemOutputOptions);

    // Every drop-down; Output Mode last, as its report greys Html Meta.
    Choose(kItemOutputMode, 1);
    const struct {
        int nItem;
        int O::*pnField;
    } arrDropDowns[] = {{kItemPageRange, &O::m_nPageRange},
                        {kItemOpenResults, &O::m_nOpenResult},
                        {kItemHtmlMeta, &O::m_nHtmlMeta},
                        {kItemTextLayout, &O::m_nLayout},
                        {kItemRawMode, &O::m_nRawMode},
                        {kItemEndOfLine, &O::m_nEndOfLine},
                        {kItemPageBreaks, &O::m_nPageBreaks},
                        {kItemReportProblems, &O::m_nReportProblems},
                        {kItemSkipUpToDate, &O::m_nSkipUpToDate},
                        {kItemTextEncoding, &O::m_nTextEncoding},
                        {kItemReadScannedPages, &O::m_nReadScannedPages},
                        {kItemOutputMode, &O::m_nOutputMode}};
    // Each Pick commits the previous drop-down, so reports and record writes are checked only
    // after the start button click.
    for (const auto& d : arrDropDowns) {
        const auto& dropDown = static_cast<const COptionDropDown&>(Item(d.nItem));
        const int nBefore = m_options.*d.pnField;
        // The next choice wraps around. For example, End-of-Line with three choices at 2 moves to
        // (2 + 1) % 3 = 0.
        const int nChoice = (dropDown.GetChoice() + 1) % dropDown.GetChoices().size();
        Pick(d.nItem, nChoice); // the previous drop-down reports here
        // Cleared after Pick so that the report made while leaving the previous drop-down is not
        // counted.
        m_pSpyChanged->clear();
        QTest::mouseClick(&m_btnStart, Qt::LeftButton);
        EXPECT_TRUE(Reported().empty()) << d.nItem;
        EXPECT_EQ(m_options.*d.pnField, nBefore) << d.nItem;
        m_pView->ReadOptionsFromTree();
        EXPECT_EQ(m_options.*d.pnField, nChoice) << d.nItem;
    }
}

// Page numbers are stored from the typed text with no range check, and the shown text is kept
// exactly as typed.
TEST_F(RightViewTest, TypedPageNumbersReachTheRecordUnchecked)
{
    // Selected Pages makes Begin Page and End Page editable.
    m_options.m_nPageRange = 1;
    Build();
    // 2500 lies past the default 1000 and is stored as is. An empty text stores 0. "0012" stores
    // 12 but is still shown as "0012".
    const struct {
        int nItem;
        const char* szTyped;
        int O::*pnField;
        int nStored;
    } arrCases[] = {{kItemEndPage, "2500", &O::m_nEndPage, 2500},
                    {kItemBeginPage, "", &O::m_nStartPage, 0},
                    {kItemBeginPage, "0012", &O::m_nStartPage, 12}};
    for (const auto& c : arrCases) {
        m_pSpyChanged->clear();
        TypeAndLeave(c.nItem, c.szTyped);
        EXPECT_EQ(Reported(), std::vector<int>{c.nItem});
        EXPECT_EQ(m_options.*c.pnField, c.nStored) << '"' << c.szTyped << '"';
        EXPECT_EQ(Item(c.nItem).GetValueText(), c.szTyped);
    }
}

// A stored choice that matches no entry shows an empty value and is written back as -1, not as the
// original number.
TEST_F(RightViewTest, StoredChoiceOutsideTheListShowsNoneAndStoresMinusOne)
{
    // 5 lies past End-of-Line's three choices, and -4 lies below the first choice of Open Results.
    m_options.m_nEndOfLine = 5;
    m_options.m_nOpenResult = -4;
    Build();
    for (const int nItem : {kItemEndOfLine, kItemOpenResults}) {
        EXPECT_EQ(static_cast<const COptionDropDown&>(Item(nItem)).GetChoice(), -1) << nItem;
        EXPECT_EQ(Item(nItem).GetValueText(), "") << nItem;
    }
    m_pView->ReadOptionsFromTree();
    EXPECT_EQ(m_options.m_nEndOfLine, -1);
    EXPECT_EQ(m_options.m_nOpenResult, -1);
}

// The OCR language is an editable combo box. It lists the installed languages but keeps any typed
// text, even a language that is not in the list.
TEST_F(RightViewTest, OcrLanguageOffersTheInstalledLanguagesAndKeepsAnyTypedText)
{
    // Choice 0 is "Yes", the first of Yes/No, which leaves OCR Language editable.
    m_options.m_nReadScannedPages = 0;
    m_options.m_strOcrLanguage = "eng+deu";
    Build();
    EXPECT_EQ(Item(kItemOcrLanguage).GetValueText(), "eng+deu");

    ClickValue(kItemOcrLanguage);
    auto* pCombo = qobject_cast<QComboBox*>(Tree().GetActiveEditor());
    ASSERT_NE(pCombo, nullptr);
    EXPECT_TRUE(pCombo->isEditable());
    QStringList arrOffered;
    for (int nIndex = 0; nIndex < pCombo->count(); ++nIndex) {
        arrOffered.push_back(pCombo->itemText(nIndex));
    }
    EXPECT_EQ(arrOffered, (QStringList{"deu", "eng", "fra"}));
    // The stored "eng+deu" is shown as the combo box's text although it matches no entry.
    EXPECT_EQ(pCombo->currentText(), "eng+deu");

    // One picked from the list.
    pCombo->setCurrentIndex(2);
    // Leaving the editor by clicking a label commits the pick and writes the record.
    ClickLabel(kItemGeneralOptions);
    EXPECT_EQ(m_options.m_strOcrLanguage, "fra");

    // Typed, committed with Enter; a language that is not installed stays as typed.
    ClickValue(kItemOcrLanguage);
    pCombo = qobject_cast<QComboBox*>(Tree().GetActiveEditor());
    ASSERT_NE(pCombo, nullptr);
    pCombo->lineEdit()->clear();
    QTest::keyClicks(pCombo->lineEdit(), "eng+xyz");
    QTest::keyClick(pCombo->lineEdit(), Qt::Key_Return);
    // Enter both commits the text and closes the editor.
    EXPECT_EQ(Tree().GetActiveEditor(), nullptr);
    EXPECT_EQ(m_options.m_strOcrLanguage, "eng+xyz");
    EXPECT_EQ(Item(kItemOcrLanguage).GetValueText(), "eng+xyz");
    // Two reports because the spy was not cleared: one from the label click after the pick, and
    // one from Enter.
    EXPECT_EQ(Reported(), (std::vector<int>{kItemOcrLanguage, kItemOcrLanguage}));

    // Typed and left for a button that takes no focus: it reaches the record when the tree is read.
    TypeAndLeave(kItemOcrLanguage, "deu");
    EXPECT_EQ(m_options.m_strOcrLanguage, "deu");
    ClickValue(kItemOcrLanguage);
    pCombo = qobject_cast<QComboBox*>(Tree().GetActiveEditor());
    ASSERT_NE(pCombo, nullptr);
    pCombo->lineEdit()->clear();
    QTest::keyClicks(pCombo->lineEdit(), "chi_sim");
    // The start button takes no focus, so the typed "chi_sim" stays in the editor and the record
    // keeps "deu".
    QTest::mouseClick(&m_btnStart, Qt::LeftButton);
    EXPECT_EQ(m_options.m_strOcrLanguage, "deu");
    m_pView->ReadOptionsFromTree();
    EXPECT_EQ(m_options.m_strOcrLanguage, "chi_sim");
}

// Passwords are shown as one star per character, reach the record on commit, and are left out of
// Settings.ini.
TEST_F(RightViewTest, PasswordsAreMaskedReachTheRecordAndAreNeverSaved)
{
    m_options.m_strUserPassword = "old";
    Build();
    // "old" has three characters, so three stars are shown.
    EXPECT_EQ(Item(kItemUserPassword).GetValueText(), "***");

    ClickValue(kItemOwnerPassword);
    auto* pEdit = qobject_cast<QLineEdit*>(Tree().GetActiveEditor());
    ASSERT_NE(pEdit, nullptr);
    QTest::keyClicks(pEdit, "owner-secret");
    // Twelve stars, one for each character of "owner-secret".
    EXPECT_EQ(pEdit->displayText(), "************");
    QTest::keyClick(pEdit, Qt::Key_Return);
    EXPECT_EQ(m_options.m_strOwnerPassword, "owner-secret");

    ClickValue(kItemUserPassword);
    pEdit = qobject_cast<QLineEdit*>(Tree().GetActiveEditor());
    ASSERT_NE(pEdit, nullptr);
    pEdit->clear();
    QTest::keyClicks(pEdit, "user-secret");
    // Moving focus to a widget outside the tree leaves the editor, and leaving it commits.
    m_wndOutside.setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(m_options.m_strUserPassword, "user-secret");
    // Eleven stars for the eleven characters of "user-secret".
    EXPECT_EQ(Item(kItemUserPassword).GetValueText(), "***********");
    EXPECT_EQ(Reported(), (std::vector<int>{kItemOwnerPassword, kItemUserPassword}));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString strSettings = dir.filePath("Settings.ini");
    SaveSettings(m_options, strSettings.toStdString());
    QFile file(strSettings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.isEmpty());
    // Neither password appears anywhere in the saved file.
    EXPECT_FALSE(text.contains("secret")) << text.toStdString();
    ConversionOptions restarted;
    LoadSettings(restarted, CIniFile(strSettings.toStdString()));
    EXPECT_TRUE(restarted.m_strOwnerPassword.empty());
    EXPECT_TRUE(restarted.m_strUserPassword.empty());
}

TEST_F(RightViewTest, OutputFolderComesFromTheBrowserAndStaysWhenItIsCancelled)
{
    Build();
    // The recorder hands this folder back as the one browsed to. The space in the path checks that
    // it is kept whole.
    m_dialogs.m_strBrowsedFolder = "/srv/out put/";
    // Clicking the Output Directory value asks the browser rather than opening an inline editor.
    ClickValue(kItemOutputDirectory);
    EXPECT_EQ(m_dialogs.m_nBrowseRequests, 1);
    // No folder is stored yet, so browsing starts from an empty path.
    EXPECT_EQ(m_dialogs.m_strBrowseStart, "");
    EXPECT_EQ(m_dialogs.m_strBrowsePrompt,
              "Please select a folder to save result files. All the output files "
              "will be saved to this folder.");
    EXPECT_EQ(Item(kItemOutputDirectory).GetValueText(), "/srv/out put/");
    m_pView->ReadOptionsFromTree();
    EXPECT_EQ(m_options.m_strOutputDir, "/srv/out put/");

    // Without a folder to return, the recorder acts as a cancelled browser.
    m_dialogs.m_strBrowsedFolder.reset();
    ClickValue(kItemOutputDirectory);
    EXPECT_EQ(m_dialogs.m_nBrowseRequests, 2);
    // The second browse starts from the folder that is shown now.
    EXPECT_EQ(m_dialogs.m_strBrowseStart, "/srv/out put/");
    m_pView->ReadOptionsFromTree();
    EXPECT_EQ(m_options.m_strOutputDir, "/srv/out put/");
    // Folders chosen through the browser are not reported through the spy.
    EXPECT_TRUE(Reported().empty());
}

TEST_F(RightViewTest, OutputFolderCanBeSetBackToNone)
{
    m_options.m_strOutputDir = "/home/u/results/";
    Build();
    // Clicking the label selects the item without opening the browser, so Delete goes to the list.
    ClickLabel(kItemOutputDirectory);
    QTest::keyClick(Tree().GetListViewport(), Qt::Key_Delete);
    EXPECT_EQ(Item(kItemOutputDirectory).GetValueText(), "No selection made.");
    EXPECT_EQ(m_dialogs.m_nBrowseRequests, 0);
    m_pView->ReadOptionsFromTree();
    // An empty folder is the value that means no output folder was chosen.
    EXPECT_EQ(m_options.m_strOutputDir, "") << "the next run writes beside the PDF files";
}

TEST_F(RightViewTest, FolderOfTheRecordIsShownAndKeptUntilAnotherIsChosen)
{
    m_options.m_strOutputDir = "/home/u/results/";
    Build();
    EXPECT_EQ(Item(kItemOutputDirectory).GetValueText(), "/home/u/results/");
    m_pView->ReadOptionsFromTree();
    EXPECT_EQ(m_options.m_strOutputDir, "/home/u/results/");
}

TEST_F(RightViewTest, DescriptionPaneShowsEveryDescriptionWhole)
{
    Build();
    // The pane and its two labels are found by object name. The assertion stops the test if any of
    // them is missing.
    const auto* pPane = Tree().findChild<QFrame*>("descriptionPane");
    const auto* pTitle = Tree().findChild<QLabel*>("descriptionTitle");
    const auto* pText = Tree().findChild<QLabel*>("descriptionText");
    ASSERT_TRUE(pPane && pTitle && pText);
    // The right pane as wide as at the start, and as narrow as the smallest window leaves it.
    for (const int nWidth : {480, 170}) {
        SCOPED_TRACE(nWidth);
        m_wnd.resize(nWidth, 600);
        for (int nItem = 1; nItem <= kItemCount; ++nItem) {
            ClickLabel(nItem);
            // Lets the relayout after the click and the resize settle before any geometry is read.
            QApplication::processEvents();
            ASSERT_EQ(pText->text(), Item(nItem).GetDescription());
            EXPECT_GE(pPane->height(), 50);
            EXPECT_GE(pTitle->height(), pTitle->sizeHint().height()) << nItem;
            // The text label must be at least as tall as its wrapped text needs at its current
            // width, so no description is cut off.
            EXPECT_GE(pText->height(), pText->heightForWidth(pText->width())) << nItem;
            EXPECT_TRUE(pPane->contentsRect().contains(pText->geometry())) << nItem;
        }
    }
}

TEST_F(RightViewTest, SummaryPageCountGoesToEndPageOnly)
{
    Build();
    EXPECT_TRUE(m_pView->IsAllPagesChosen());
    // The page count goes only to the shown End Page value. The record takes it when the tree is
    // read.
    m_pView->SetEndPageText("37");
    EXPECT_EQ(Item(kItemEndPage).GetValueText(), "37");
    EXPECT_EQ(m_options.m_nEndPage, 1000) << "the record takes it when the tree is read";
    m_pView->ReadOptionsFromTree();
    EXPECT_EQ(m_options.m_nEndPage, 37);

    // Once Selected Pages is chosen, the view no longer reports all pages.
    Choose(kItemPageRange, 1);
    EXPECT_FALSE(m_pView->IsAllPagesChosen());
}

} // namespace
} // namespace quillon::test
