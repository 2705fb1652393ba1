// The folder selection dialog driven on the offscreen platform, with its messages recorded.
#include "ui/options/SelectFolderDialog.h"

#include "ui/support/RecordingMessageBox.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace quillon {
namespace {

// One call to the dialog's message function, kept as its text and its box kind. The defaulted ==
// lets vectors of calls be compared with ASSERT_EQ.
struct CRecorded {
    QString strText;
    EFolderBox nBox;
    bool operator==(const CRecorded&) const = default;
};

// Lets gtest print a failing call, with the box kind as its integer value.
void PrintTo(const CRecorded& recorded, std::ostream* pOut)
{
    *pOut << '"' << recorded.strText.toStdString() << "\" box " << static_cast<int>(recorded.nBox);
}

class SelectFolderDialogTest : public testing::Test {
protected:
    // Each test gets a temporary folder that holds a subfolder "docs" and two empty files, a.pdf
    // and b.txt, for the listing and browsing tests.
    void SetUp() override
    {
        ASSERT_TRUE(m_dirTemp.isValid());
        m_strRoot = m_dirTemp.path();
        ASSERT_TRUE(QDir(m_strRoot).mkdir(QStringLiteral("docs")));
        for (const char* szFile : {"a.pdf", "b.txt"}) {
            QFile file(m_strRoot + u'/' + QString::fromUtf8(szFile));
            // Opening for writing creates the empty file. QFile closes it when it leaves scope at
            // the end of each pass.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    // Opens the dialog window-modally without blocking, with a recorder in place of message boxes.
    void Open(CSelectFolderDialog& dlg)
    {
        // The recorder answers every box with m_bAnswerYes. That is false unless a test sets it,
        // so a create-folder question is declined by default.
        dlg.SetMessageFn([this](const QString& strText, EFolderBox nBox) {
            m_arrRecorded.push_back({strText, nBox});
            return m_bAnswerYes;
        });
        // open() shows the dialog window-modally and returns at once, unlike exec(), so the test
        // can keep driving it.
        dlg.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }

    static QPushButton* SelectButton(const CSelectFolderDialog& dlg)
    {
        // The Open-role button of the button box serves as Select.
        return dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
    }

    static void Type(CSelectFolderDialog& dlg, const QString& strText)
    {
        // Cleared first because keyClicks inserts at the cursor and would otherwise append to the
        // text already there.
        dlg.FolderEdit()->clear();
        QTest::keyClicks(dlg.FolderEdit(), strText);
    }

    QTemporaryDir m_dirTemp;
    QString m_strRoot;
    std::vector<CRecorded> m_arrRecorded;
    bool m_bAnswerYes = false;
};

TEST_F(SelectFolderDialogTest, TypedFolderIsReturnedBySelect)
{
    // Files are shown, the dialog starts in the temporary root, and the filter lists PDF files.
    CSelectFolderDialog dlg(true, m_strRoot, QStringLiteral("PDF Files (*.pdf)"));
    Open(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Please Select a Folder"));
    auto* pLabel = dlg.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->text(), QStringLiteral("Current Folder:"));
    EXPECT_EQ(pLabel->buddy(), dlg.FolderEdit());
    EXPECT_TRUE(dlg.FolderEdit()->isVisible());
    // The dialog's own folder box stands in for the standard file name box, which stays hidden.
    EXPECT_FALSE(dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->isVisible());
    EXPECT_EQ(dlg.FolderEdit()->text(), m_strRoot);
    ASSERT_EQ(SelectButton(dlg)->text(), QStringLiteral("&Select"));

    Type(dlg, m_strRoot + QStringLiteral("/docs/"));
    QTest::mouseClick(SelectButton(dlg), Qt::LeftButton);

    // Select accepts the dialog asynchronously, so the test waits for it to hide.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetSelectedFolder(), m_strRoot + QStringLiteral("/docs/"));
    EXPECT_TRUE(m_arrRecorded.empty());
}

TEST_F(SelectFolderDialogTest, MessagesGoThroughTheSeamWithTheirExactText)
{
    CSelectFolderDialog dlg(false, m_strRoot);
    Open(dlg);

    // The doubled slash makes the path invalid, so an error box is recorded and the dialog stays
    // open with no folder.
    Type(dlg, m_strRoot + QStringLiteral("//docs"));
    QTest::keyClick(dlg.FolderEdit(), Qt::Key_Return);
    ASSERT_EQ(m_arrRecorded,
              (std::vector<CRecorded>{{QStringLiteral("Invalid directory"), EFolderBox::Error}}));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.GetSelectedFolder().isEmpty());

    // From here on the creation question is answered yes.
    m_bAnswerYes = true;
    const QString strNew = m_strRoot + QStringLiteral("/made/here");
    Type(dlg, strNew);
    QTest::keyClick(dlg.FolderEdit(), Qt::Key_Return);
    ASSERT_EQ(m_arrRecorded.size(), 2U);
    EXPECT_EQ(m_arrRecorded[1].strText,
              strNew + QStringLiteral("\n\nThe selected path isn't exist, create it?"));
    EXPECT_EQ(m_arrRecorded[1].nBox, EFolderBox::Question);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetSelectedFolder(), strNew + u'/');
    EXPECT_TRUE(QFileInfo(strNew).isDir());
}

TEST_F(SelectFolderDialogTest, EmptyBoxSelectsTheShownFolder)
{
    // With the box cleared, Select returns the folder the dialog is showing, with a trailing slash
    // added.
    CSelectFolderDialog dlg(false, m_strRoot + QStringLiteral("/docs"));
    Open(dlg);
    dlg.FolderEdit()->clear();
    QTest::mouseClick(SelectButton(dlg), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }));
    EXPECT_EQ(dlg.GetSelectedFolder(), m_strRoot + QStringLiteral("/docs/"));
}

TEST_F(SelectFolderDialogTest, CancelLeavesNoFolder)
{
    CSelectFolderDialog dlg(false, m_strRoot);
    Open(dlg);
    Type(dlg, m_strRoot + QStringLiteral("/docs"));
    // Cancel drops the typed folder and records no message.
    QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }));
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.GetSelectedFolder().isEmpty());
    EXPECT_TRUE(m_arrRecorded.empty());
}

// Entering a folder in the list replaces whatever was typed with that folder's path.
TEST_F(SelectFolderDialogTest, BrowsingReplacesTheTypedText)
{
    CSelectFolderDialog dlg(false, m_strRoot);
    Open(dlg);
    Type(dlg, QStringLiteral("typed"));
    auto* pModel = dlg.findChild<QFileSystemModel*>();
    auto* pList = dlg.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_NE(pModel, nullptr);
    ASSERT_NE(pList, nullptr);
    const QString strDocs = m_strRoot + QStringLiteral("/docs");
    // QFileSystemModel loads folders asynchronously, so the docs index is valid only after
    // loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pModel->index(strDocs).isValid(); }));

    pList->setFocus();
    // The list must have focus so that Return enters the current folder.
    pList->setCurrentIndex(pModel->index(strDocs));
    QTest::keyClick(pList, Qt::Key_Return);

    // The box shows the entered folder's path with no trailing slash.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.FolderEdit()->text() == strDocs; }));
}

// One listing case: its test name, whether files are shown, the filter, and whether each of the
// two files is expected in the list.
struct CListingRow {
    const char* szName;
    bool bShowFileTypes;
    const char* szFilter;
    bool bPdfListed;
    bool bTxtListed;
};

void PrintTo(const CListingRow& row, std::ostream* pOut)
{
    *pOut << row.szName;
}

class SelectFolderListingTest : public SelectFolderDialogTest,
                                public testing::WithParamInterface<CListingRow> {};

// The names the list shows, read from its rows (probing the model by path would add the entry).
QStringList ListedNames(const CSelectFolderDialog& dlg)
{
    const auto* pList = dlg.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QStringList arrNames;
    // Only the rows under the list's root index are read, that is, the entries of the folder being
    // shown.
    for (int nRow = 0; nRow < pList->model()->rowCount(pList->rootIndex()); ++nRow) {
        arrNames << pList->model()->index(nRow, 0, pList->rootIndex()).data().toString();
    }
    return arrNames;
}

// Which files the list shows, and Select stays usable while a listed file is selected.
TEST_P(SelectFolderListingTest, ListsFilesAsAsked)
{
    const CListingRow& row = GetParam();
    CSelectFolderDialog dlg(row.bShowFileTypes, m_strRoot, QString::fromUtf8(row.szFilter));
    Open(dlg);
    // The listing fills in asynchronously, so the check waits until the docs folder appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ListedNames(dlg).contains(QStringLiteral("docs")); }));
    const QStringList arrNames = ListedNames(dlg);

    EXPECT_EQ(arrNames.contains(QStringLiteral("a.pdf")), row.bPdfListed)
        << arrNames.join(u',').toStdString();
    EXPECT_EQ(arrNames.contains(QStringLiteral("b.txt")), row.bTxtListed)
        << arrNames.join(u',').toStdString();
    if (row.bPdfListed) {
        auto* pList = dlg.findChild<QAbstractItemView*>(QStringLiteral("listView"));
        // The names were read in row order, so a.pdf's position in arrNames is also its row.
        const auto nRow = static_cast<int>(arrNames.indexOf(QStringLiteral("a.pdf")));
        pList->setCurrentIndex(pList->model()->index(nRow, 0, pList->rootIndex()));
        EXPECT_TRUE(SelectButton(dlg)->isEnabled());
    }
}

// An empty filter with files shown lists both files. With files not shown, neither file is listed
// even though a PDF filter is given.
INSTANTIATE_TEST_SUITE_P(
    Files, SelectFolderListingTest,
    testing::Values(CListingRow{"PdfFilter", true, "PDF Files (*.pdf)", true, false},
                    CListingRow{"AllFiles", true, "", true, true},
                    CListingRow{"FoldersOnly", false, "PDF Files (*.pdf)", false, false}),
    [](const testing::TestParamInfo<CListingRow>& rowInfo) { return rowInfo.param.szName; });

// The program's message-box service shows the dialog's three kinds of box.
TEST(FolderMessagesTest, BoxesGoThroughTheMessageService)
{
    test::CRecordingMessageBox messages;
    const FolderMessageFn fnMessage = FolderMessagesThrough(messages);
    // Error and plain boxes have only OK, so the function returns false for them.
    EXPECT_FALSE(fnMessage(QStringLiteral("Invalid directory"), EFolderBox::Error));
    EXPECT_FALSE(fnMessage(QStringLiteral("Can not create directory\n/x"), EFolderBox::Plain));
    // A question returns true while the recorder answers yes, and false once it is set to answer
    // no.
    EXPECT_TRUE(fnMessage(QStringLiteral("create it?"), EFolderBox::Question));
    messages.SetYesNoAnswer(EMessageAnswer::No);
    EXPECT_FALSE(fnMessage(QStringLiteral("create it?"), EFolderBox::Question));
    // Error maps to OK with an error icon, Plain to OK with no icon, and Question to Yes/No with a
    // question icon.
    const std::vector<test::SRecordedMessage> arrExpected = {
        {QStringLiteral("Invalid directory"), EMessageButtons::Ok, EMessageIcon::Error},
        {QStringLiteral("Can not create directory\n/x"), EMessageButtons::Ok, EMessageIcon::None},
        {QStringLiteral("create it?"), EMessageButtons::YesNo, EMessageIcon::Question},
        {QStringLiteral("create it?"), EMessageButtons::YesNo, EMessageIcon::Question},
    };
    EXPECT_EQ(messages.Messages(), arrExpected);
}

} // namespace
} // namespace quillon
