// The checks of the folder selection dialog as a table, on a temporary folder.
#include "ui/options/FolderPathCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace quillon {
namespace {

// Expected appends this text after the path of a Question box whose row text does not already end
// in '?'.
constexpr const char* kAsk = "\n\nThe selected path isn't exist, create it?";

struct CShownMessage {
    QString strText;
    EFolderBox nBox;
    // The defaulted == lets EXPECT_EQ compare whole vectors of shown messages.
    bool operator==(const CShownMessage&) const = default;
};

// This is the printer gtest uses to show a message in a failure report.
void PrintTo(const CShownMessage& message, std::ostream* pOut)
{
    *pOut << '"' << message.strText.toStdString() << "\" box " << static_cast<int>(message.nBox);
}

// "<T>" in any text stands for the temporary folder.
struct CResolveRow {
    const char* szName;
    // This is the text typed into the box; an empty text falls back to the folder in szShown.
    const char* szTyped;
    const char* szShown;
    // This is what the recorder answers to Question boxes; other boxes always get false.
    bool bAnswerYes;
    // These are the messages expected, in order; for a question the path alone is enough, since
    // Expected adds the question text.
    std::vector<std::pair<const char*, EFolderBox>> arrMessages;
    const char* szResult;     // nullptr: the dialog stays open
    const char* szCreated;    // a folder that must exist afterwards, or nullptr
    const char* szNotCreated; // a path that must still be missing afterwards, or nullptr
};

// Results end with '/', except that root stays "/". Take MissingYesCreatesParents: <T>/new/deeper
// is missing, the question is answered yes, the folder is created with its parents, and
// <T>/new/deeper/ is returned. In RelativeMissingNo, sub/x is resolved against <T>/have and
// answered no, so the path is returned but nothing is created. A doubled separator is refused
// before anything is created.
const CResolveRow g_arrRows[] = {
    {"ExistingFolder", "<T>/have", "<T>", false, {}, "<T>/have/", nullptr, nullptr},
    {"ExistingFolderTrailingSeparator", "<T>/have/", "<T>", false, {}, "<T>/have/", nullptr, nullptr},
    {"RootKeptAsIs", "/", "<T>", false, {}, "/", nullptr, nullptr},
    {"EmptyBoxTakesShownFolder", "", "<T>/have", false, {}, "<T>/have/", nullptr, nullptr},
    {"DoubledInside",
     "<T>//have",
     "<T>",
     true,
     {{"Invalid directory", EFolderBox::Error}},
     nullptr,
     nullptr,
     nullptr},
    {"DoubledAtStart",
     "//server/share",
     "<T>",
     true,
     {{"Invalid directory", EFolderBox::Error}},
     nullptr,
     nullptr,
     nullptr},
    {"DoubledAtEnd",
     "<T>/have//",
     "<T>",
     true,
     {{"Invalid directory", EFolderBox::Error}},
     nullptr,
     nullptr,
     nullptr},
    {"DoubledInShownFolder",
     "",
     "<T>//have",
     true,
     {{"Invalid directory", EFolderBox::Error}},
     nullptr,
     nullptr,
     nullptr},
    {"DoubledBeforeMissingIsNotCreated",
     "<T>/gone//x",
     "<T>",
     true,
     {{"Invalid directory", EFolderBox::Error}},
     nullptr,
     nullptr,
     "<T>/gone"},
    {"FileIsNotAFolder",
     "<T>/file.pdf",
     "<T>",
     true,
     {{"Invalid directory", EFolderBox::Error}},
     nullptr,
     nullptr,
     nullptr},
    {"MissingYesCreatesParents",
     "<T>/new/deeper",
     "<T>",
     true,
     {{"<T>/new/deeper\n\nThe selected path isn't exist, create it?", EFolderBox::Question}},
     "<T>/new/deeper/",
     "<T>/new/deeper",
     nullptr},
    {"MissingTrailingSeparatorYes",
     "<T>/new2/",
     "<T>",
     true,
     {{"<T>/new2", EFolderBox::Question}},
     "<T>/new2/",
     "<T>/new2",
     nullptr},
    {"MissingNoAcceptsUncreated",
     "<T>/absent",
     "<T>",
     false,
     {{"<T>/absent", EFolderBox::Question}},
     "<T>/absent/",
     nullptr,
     "<T>/absent"},
    {"CannotCreateUnderFile",
     "<T>/file.pdf/sub",
     "<T>",
     true,
     {{"<T>/file.pdf/sub", EFolderBox::Question},
      {"Can not create directory\n<T>/file.pdf/sub", EFolderBox::Plain}},
     nullptr,
     nullptr,
     nullptr},
    {"NothingShownYes",
     "",
     "",
     true,
     {{"", EFolderBox::Question}, {"Can not create directory\n", EFolderBox::Plain}},
     nullptr,
     nullptr,
     nullptr},
    {"NothingShownNo", "", "", false, {{"", EFolderBox::Question}}, "/", nullptr, nullptr},
    {"RelativeToShownFolder", "have", "<T>", false, {}, "<T>/have/", nullptr, nullptr},
    {"RelativeMissingNo",
     "sub/x",
     "<T>/have",
     false,
     {{"<T>/have/sub/x", EFolderBox::Question}},
     "<T>/have/sub/x/",
     nullptr,
     "<T>/have/sub"},
    {"HomeFolderTilde", "~/have", "/", false, {}, "<T>/have/", nullptr, nullptr},
    {"HomeFolderAlone", "~", "/", false, {}, "<T>/", nullptr, nullptr},
};

// Failure reports name a row by szName instead of dumping its fields.
void PrintTo(const CResolveRow& row, std::ostream* pOut)
{
    *pOut << row.szName;
}

class FolderPathResolveTest : public testing::TestWithParam<CResolveRow> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dirTemp.isValid());
        m_strRoot = m_dirTemp.path();
        // Every row can rely on <T>/have existing as a folder and <T>/file.pdf existing as an
        // empty file.
        ASSERT_TRUE(QDir(m_strRoot).mkdir(QStringLiteral("have")));
        QFile file(m_strRoot + QStringLiteral("/file.pdf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString Fill(const char* szText) const
    {
        // Every occurrence of <T> is replaced, so one row text can hold the folder several times.
        return QString::fromUtf8(szText).replace(QStringLiteral("<T>"), m_strRoot);
    }

    // A question's expected text is the path followed by the question, unless the row spells it out.
    QString Expected(const char* szText, EFolderBox nBox) const
    {
        const QString strText = Fill(szText);
        return nBox == EFolderBox::Question && !strText.endsWith(u'?') ? strText + QString::fromUtf8(kAsk)
                                                                       : strText;
    }

    QTemporaryDir m_dirTemp;
    QString m_strRoot;
};

TEST_P(FolderPathResolveTest, ShowsMessagesAndReturnsFolder)
{
    const CResolveRow& row = GetParam();
    std::vector<CShownMessage> arrShown;
    const FolderMessageFn fnRecord = [&](const QString& strText, EFolderBox nBox) {
        arrShown.push_back({strText, nBox});
        // Only a Question box can get true, and only when the row answers yes.
        return nBox == EFolderBox::Question && row.bAnswerYes;
    };
    // The third field is m_strRoot, which is what '~' expands to in the tilde rows, giving
    // <T>/have/ and <T>/.
    const CFolderRequest request{Fill(row.szTyped), Fill(row.szShown), m_strRoot};

    const std::optional<QString> optFolder = CFolderPathCheck().Resolve(request, fnRecord);

    std::vector<CShownMessage> arrExpected;
    for (const auto& [szText, nBox] : row.arrMessages) {
        arrExpected.push_back({Expected(szText, nBox), nBox});
    }
    EXPECT_EQ(arrShown, arrExpected);
    if (row.szResult == nullptr) {
        EXPECT_FALSE(optFolder.has_value());
    } else {
        // value_or puts a readable placeholder in the failure message when the dialog stayed open
        // unexpectedly.
        EXPECT_EQ(optFolder.value_or(QStringLiteral("<stays open>")), Fill(row.szResult));
    }
    if (row.szCreated != nullptr) {
        EXPECT_TRUE(QFileInfo(Fill(row.szCreated)).isDir());
    }
    if (row.szNotCreated != nullptr) {
        // This checks that the refused or declined path, or its missing parent, was never created.
        EXPECT_FALSE(QFileInfo::exists(Fill(row.szNotCreated)));
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, FolderPathResolveTest, testing::ValuesIn(g_arrRows),
                         [](const testing::TestParamInfo<CResolveRow>& rowInfo) {
                             // Each instance is named after szName, so a failure reports the rule
                             // that broke.
                             return rowInfo.param.szName;
                         });

// Check only looks: it neither creates nor, for a doubled separator, even probes the path.
TEST(FolderPathCheckTest, CheckLooksWithoutCreating)
{
    std::vector<QString> arrProbed;
    int nCreated = 0;
    const CFolderPathCheck check(
        [&](const QString& strPath) {
            arrProbed.push_back(strPath);
            // Every probed path is reported missing, so only the question path can be reached;
            // creating increments nCreated and succeeds.
            return EPathKind::Missing;
        },
        [&](const QString&) { return ++nCreated > 0; });

    const CFolderVerdict refused = check.Check({QStringLiteral("/a//b"), QStringLiteral("/"), {}});
    EXPECT_EQ(refused.nAction, EFolderAction::Refuse);
    // Refusing a doubled separator happens before any probe, so the probe log stays empty.
    EXPECT_TRUE(arrProbed.empty());

    const CFolderVerdict asked = check.Check({QStringLiteral("/a/b/"), QStringLiteral("/"), {}});
    EXPECT_EQ(asked.nAction, EFolderAction::AskCreate);
    EXPECT_EQ(asked.strPath, QStringLiteral("/a/b"));
    EXPECT_EQ(asked.strFolder, QStringLiteral("/a/b/"));
    // strPath drops the trailing separator and is the one path probed, while strFolder keeps it;
    // nCreated remains 0 because Check only decides to ask.
    EXPECT_EQ(arrProbed, std::vector<QString>{QStringLiteral("/a/b")});
    EXPECT_EQ(nCreated, 0);
}

} // namespace
} // namespace quillon
