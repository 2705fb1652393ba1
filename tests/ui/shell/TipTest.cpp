// The tip of the day: the place kept in tips.txt between appearances, the comment lines, a
// replaced or broken file, and the dialog's Close, Escape and start-up behaviour.
#include "ui/shell/TipFile.h"
#include "ui/shell/TipOfDayDialog.h"

#include "platform/IniFile.h"
#include "ui/support/RecordingMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace quillon {
namespace {

using test::CRecordingMessageBox;
using test::SRecordedMessage;

// GetText returns this when a key is absent from Settings.ini, so a key never written reads as
// this text.
const char* const kMissing = "<missing>";
// Same 24-character ctime form as a real stamp but differs from the one the tips file gets, so a
// place stored with it belongs to some other tips.txt.
const char* const kStaleStamp = "Mon Jan  1 00:00:00 2001";
// Byte ends: "one\n" ends at 4, "two\n" at 8, "three\n" at 14; FilePos values in the cases are
// these ends.
const char* const kThreeTips = "one\ntwo\nthree\n";

// A program folder with tips.txt and Settings.ini.
class CTipFolder {
public:
    // Each instance has its own temporary folder, removed when the instance is destroyed.
    CTipFolder() { EXPECT_TRUE(m_dir.isValid()); }

    // Ends with "/" so a file name can be appended directly.
    std::string Dir() const { return m_dir.path().toStdString() + "/"; }
    std::string IniPath() const { return Dir() + "Settings.ini"; }

    void Write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps "\r\n" and every other byte as given on each platform; the stream is
        // flushed and closed at the end of the statement.
        std::ofstream(Dir() + name, std::ios::binary) << bytes;
    }
    std::string Tips(const std::string& key) const
    {
        return CIniFile(IniPath()).GetText("Tips", key, kMissing);
    }
    // Writes one value into the [Tips] section of this folder's Settings.ini.
    void SetTips(const std::string& key, const std::string& value) const
    {
        WriteIniValue("Tips", key, value, IniPath());
    }

private:
    QTemporaryDir m_dir;
};

// One appearance of the tip dialog, told by what the user does.
struct SAppearance {
    std::vector<std::string> arrSeen;  // the first tip, then one per "Next Tip"
    // Close records the box's state through SaveShowAtStartup; Escape saves nothing.
    std::optional<bool> closeShowing;  // Close with the check box so; none: Escape, or not shown
    std::optional<int> nFilePosBefore; // "FilePos" set by hand before it
};

struct STipCase {
    const char* szName;
    std::optional<std::string> strTips; // none: no tips.txt
    std::string strSettings;            // Settings.ini before the first appearance
    std::vector<SAppearance> arrAppearances;
    bool bShowAtStartup; // as the first appearance reads it
    std::string strTipOfDayAfter;
    std::string strFilePosAfter;
    bool bStampWritten;
    // Counted through the CTipFile callback, not a message box.
    int nTroubles; // "Trouble reading the tips file"
};

// A table of cases: its length is theirs.
std::vector<STipCase> TipCases()
{
    // 1200 characters, more than one 999-character piece: read as 999 and then 201, and FilePos
    // ends at 1201 + 5 = 1206 after "next".
    const std::string strLong(1200, 'a');
    // Fields in order: name, tips.txt, Settings.ini, appearances, first ShowAtStartup, TipOfDay,
    // FilePos, stamp written, troubles. FilePos is the byte just past the last tip read. With
    // comments, 10 + 11 + 8 + 1 + 6 gives 36 after "first". With "\r\n" endings, 5 + 2 + 5 gives
    // 12. Lines that begin with ";", a space or a tab are skipped, like empty lines.
    return {
        {"FirstStart", kThreeTips, "", {{{"one"}, true, {}}}, true, "1", "4", true, 0},
        {"EachStartShowsTheNextAndWraps",
         kThreeTips,
         "",
         {{{"one"}, {}, {}}, {{"two"}, {}, {}}, {{"three"}, {}, {}}, {{"one"}, {}, {}}},
         true,
         kMissing,
         "4",
         true,
         0},
        {"NextTipThreeTimesThenEscape",
         kThreeTips,
         "",
         {{{"one", "two", "three", "one"}, {}, {}}, {{"two"}, {}, {}}},
         true,
         kMissing,
         "8",
         true,
         0},
        {"CloseWithTheBoxClearedSwitchesOff",
         kThreeTips,
         "",
         {{{"one"}, false, {}}},
         true,
         "0",
         "4",
         true,
         0},
        {"TipOfDayOffStillAdvances",
         kThreeTips,
         "[Tips]\nTipOfDay=0\n",
         {{{"one"}, {}, {}}, {{"two"}, {}, {}}},
         false,
         "0",
         "8",
         true,
         0},
        {"CommentIndentedAndEmptyLinesSkipped",
         "; comment\n  indented\n\ttabbed\n\nfirst\n;x\nsecond\n",
         "",
         {{{"first", "second", "first"}, {}, {}}},
         true,
         kMissing,
         "36",
         true,
         0},
        {"ReplacedFileStartsAtTheTop",
         kThreeTips,
         std::string("[Tips]\nFilePos=8\nTimeStamp=") + kStaleStamp + "\n",
         {{{"one"}, {}, {}}},
         true,
         kMissing,
         "4",
         true,
         0},
        {"PositionPastTheEndShowsTheFirstTip",
         kThreeTips,
         "",
         {{{"one"}, {}, {}}, {{"one"}, {}, 1000}},
         true,
         kMissing,
         "4",
         true,
         0},
        {"NoTipLineEndsWithAnEmptyTip",
         "; only comments\n\n   \n",
         "",
         {{{"", ""}, {}, {}}, {{""}, {}, {}}},
         true,
         kMissing,
         "21",
         true,
         0},
        {"EmptyFileEndsWithAnEmptyTip", "", "", {{{"", ""}, {}, {}}}, true, kMissing, "0", true, 0},
        {"LongLineComesInPieces",
         strLong + "\nnext\n",
         "",
         {{{strLong.substr(0, 999), strLong.substr(999), "next"}, {}, {}}},
         true,
         kMissing,
         "1206",
         true,
         0},
        {"CrLfLineEndsAsOnTheDesktop",
         "one\r\n\r\ntwo\r\n",
         "",
         {{{"one", "two"}, {}, {}}},
         true,
         kMissing,
         "12",
         true,
         0},
        {"MissingFileKeepsItsPlaceAndStamp",
         std::nullopt,
         "[Tips]\nFilePos=8\n",
         {{{"", ""}, true, {}}},
         true,
         "1",
         "8",
         false,
         0},
        {"UnreachablePositionShowsNothingThenStartsOver",
         kThreeTips,
         "",
         {{{"one"}, {}, {}}, {{"", "one"}, {}, -5}},
         true,
         kMissing,
         "4",
         true,
         1},
    };
}

// Runs once for each entry of TipCases, named by szName.
class TipFileTest : public testing::TestWithParam<STipCase> {};

TEST_P(TipFileTest, ShowsTheNextTipAndKeepsItsPlace)
{
    const STipCase& tc = GetParam();
    CTipFolder folder;
    if (tc.strTips) {
        folder.Write("tips.txt", *tc.strTips);
    }
    if (!tc.strSettings.empty()) {
        folder.Write("Settings.ini", tc.strSettings);
    }
    int nTroubles = 0;
    // Each appearance builds a new CTipFile, as a new start would, reading what the previous one
    // left in Settings.ini.
    for (std::size_t i = 0; i < tc.arrAppearances.size(); ++i) {
        SCOPED_TRACE("appearance " + std::to_string(i + 1));
        const SAppearance& appearance = tc.arrAppearances[i];
        // Written before the CTipFile is built, so its constructor reads the hand-set place.
        if (appearance.nFilePosBefore) {
            folder.SetTips("FilePos", std::to_string(*appearance.nFilePosBefore));
        }
        CTipFile tips(folder.Dir(), folder.IniPath(), [&nTroubles] { ++nTroubles; });
        EXPECT_EQ(tips.IsOpen(), tc.strTips.has_value());
        // Only the first appearance is checked, because a later one may see a value changed by a
        // Close.
        if (i == 0) {
            EXPECT_EQ(tips.ShowAtStartup(), tc.bShowAtStartup);
        }
        // FirstTip, then one ReadNextTip for each further expected tip, as each "Next Tip" press
        // would.
        std::vector<std::string> arrSeen{tips.FirstTip()};
        while (arrSeen.size() < appearance.arrSeen.size()) {
            arrSeen.push_back(tips.ReadNextTip());
        }
        EXPECT_EQ(arrSeen, appearance.arrSeen);
        if (appearance.closeShowing) {
            tips.SaveShowAtStartup(*appearance.closeShowing);
        }
    }
    // Checked once after all appearances, so only the last state counts.
    EXPECT_EQ(folder.Tips("TipOfDay"), tc.strTipOfDayAfter);
    EXPECT_EQ(folder.Tips("FilePos"), tc.strFilePosAfter);
    const std::string strStamp = folder.Tips("TimeStamp");
    if (tc.bStampWritten) {
        EXPECT_NE(strStamp, kMissing);
        EXPECT_NE(strStamp, kStaleStamp);
        EXPECT_EQ(strStamp.size(), 24u) << strStamp; // as ctime writes it, without the line end
    } else {
        EXPECT_EQ(strStamp, kMissing);
    }
    EXPECT_EQ(nTroubles, tc.nTroubles);
}

INSTANTIATE_TEST_SUITE_P(, TipFileTest, testing::ValuesIn(TipCases()),
                         [](const testing::TestParamInfo<STipCase>& caseInfo) {
                             return caseInfo.param.szName;
                         });

// The dialog, shown without a modal loop.
class TipOfDayDialogTest : public testing::Test {
protected:
    // Shows the dialog without a modal loop and waits until it is exposed. The unique_ptr lets a
    // test end it by leaving a scope.
    std::unique_ptr<CTipOfDayDialog> Open()
    {
        auto pDialog = std::make_unique<CTipOfDayDialog>(m_folder.Dir(), m_folder.IniPath(), m_messages);
        pDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pDialog.get()));
        return pDialog;
    }

    // Reads the label whose object name is "tip".
    static QString TipText(const QDialog& dlg)
    {
        return dlg.findChild<QLabel*>(QStringLiteral("tip"))->text();
    }
    // Matches the exact button text, mnemonic "&" included; records a failure and returns null
    // when none matches.
    static QPushButton* Button(const QDialog& dlg, const QString& strText)
    {
        for (QPushButton* pButton : dlg.findChildren<QPushButton*>()) {
            if (pButton->text() == strText) {
                return pButton;
            }
        }
        ADD_FAILURE() << "no button " << strText.toStdString();
        return nullptr;
    }

    CTipFolder m_folder;
    CRecordingMessageBox m_messages;
};

// Destroying the dialog after "one" and "two" stores FilePos 8, with no message box.
TEST_F(TipOfDayDialogTest, NextTipShowsTheFollowingTipsAndDestructionKeepsThePlace)
{
    m_folder.Write("tips.txt", kThreeTips);
    {
        auto pDialog = Open();
        EXPECT_EQ(TipText(*pDialog), QStringLiteral("one"));
        QTest::mouseClick(Button(*pDialog, QStringLiteral("&Next Tip")), Qt::LeftButton);
        EXPECT_EQ(TipText(*pDialog), QStringLiteral("two"));
    }
    EXPECT_EQ(m_folder.Tips("FilePos"), "8");
    EXPECT_TRUE(m_messages.Messages().empty());
}

// Both cases clear the check box. Close writes "0", while Escape leaves the "1" set before it.
TEST_F(TipOfDayDialogTest, OnlyCloseKeepsTheStartupChoice)
{
    const struct {
        const char* szName;
        bool bClose; // Close button; otherwise Escape
        QDialog::DialogCode result;
        std::string strTipOfDay;
    } arrCases[] = {
        {"Close", true, QDialog::Accepted, "0"},
        {"Escape", false, QDialog::Rejected, "1"},
    };
    m_folder.Write("tips.txt", kThreeTips);
    for (const auto& tc : arrCases) {
        SCOPED_TRACE(tc.szName);
        // Reset on each pass, so Escape does not start from the "0" written by Close.
        m_folder.SetTips("TipOfDay", "1");
        auto pDialog = Open();
        auto* pCheck = pDialog->findChild<QCheckBox*>();
        ASSERT_NE(pCheck, nullptr);
        EXPECT_EQ(pCheck->text(), QStringLiteral("&Show Tips on StartUp"));
        EXPECT_TRUE(pCheck->isChecked());
        QTest::mouseClick(pCheck, Qt::LeftButton);
        EXPECT_FALSE(pCheck->isChecked());
        if (tc.bClose) {
            QTest::mouseClick(Button(*pDialog, QStringLiteral("&Close")), Qt::LeftButton);
        } else {
            QTest::keyClick(pDialog.get(), Qt::Key_Escape);
        }
        EXPECT_FALSE(pDialog->isVisible());
        EXPECT_EQ(pDialog->result(), tc.result);
        EXPECT_EQ(m_folder.Tips("TipOfDay"), tc.strTipOfDay);
    }
}

// A missing file puts an explanation in the label, disables Next Tip and shows no box. An
// unreachable place leaves the tip empty and shows one warning.
TEST_F(TipOfDayDialogTest, BrokenTipsFileIsReported)
{
    const struct {
        const char* szName;
        bool bWriteTips;
        int nFilePos;
        QString strTip;
        bool bNextTipEnabled;
        std::vector<SRecordedMessage> arrMessages;
    } arrCases[] = {
        {"MissingFile",
         false,
         0,
         QStringLiteral("Tips file does not exist in the prescribed directory"),
         false,
         {}},
        {"UnreachablePosition",
         true,
         -5,
         QString(),
         true,
         {{QStringLiteral("Trouble reading the tips file"), EMessageButtons::Ok, EMessageIcon::Warning}}},
    };
    for (const auto& tc : arrCases) {
        SCOPED_TRACE(tc.szName);
        CTipFolder folder;
        if (tc.bWriteTips) {
            folder.Write("tips.txt", kThreeTips);
            // The stamp of this very file, so the stored place is not reset.
            CTipFile(folder.Dir(), folder.IniPath(), {});
            // Written after the stamp, so it replaces the place the constructor stored.
            folder.SetTips("FilePos", std::to_string(tc.nFilePos));
        }
        CRecordingMessageBox messages;
        // Built but not shown: the label, the button state and any warning come from construction.
        CTipOfDayDialog dlg(folder.Dir(), folder.IniPath(), messages);
        EXPECT_EQ(TipText(dlg), tc.strTip);
        EXPECT_EQ(Button(dlg, QStringLiteral("&Next Tip"))->isEnabled(), tc.bNextTipEnabled);
        EXPECT_EQ(messages.Messages(), tc.arrMessages);
    }
}

// Both settings read a tip and so move FilePos, but only with "1" is the modal dialog opened.
TEST_F(TipOfDayDialogTest, StartupConsumesATipAndShowsItOnlyWhenWanted)
{
    const struct {
        const char* szTipOfDay;
        bool bShown;
    } arrCases[] = {{"1", true}, {"0", false}};
    m_folder.Write("tips.txt", kThreeTips);
    for (const auto& tc : arrCases) {
        SCOPED_TRACE(tc.szTipOfDay);
        m_folder.SetTips("TipOfDay", tc.szTipOfDay);
        const std::string strFilePosBefore = m_folder.Tips("FilePos");
        // Ends a dialog that opens, so the test never waits on it; dropped with the guard.
        QObject guard;
        QString strShownTip;
        // The timer is tied to guard, so it runs only while guard lives. With "0" no modal widget
        // exists, and strShownTip stays empty.
        QTimer::singleShot(0, &guard, [&strShownTip] {
            if (auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                strShownTip = TipText(*pDialog);
                pDialog->reject();
            }
        });
        ShowStartupTip(m_folder.Dir(), m_folder.IniPath(), m_messages, nullptr);
        EXPECT_EQ(!strShownTip.isEmpty(), tc.bShown) << strShownTip.toStdString();
        // Compared with the start of each pass, so both passes must advance the place.
        EXPECT_NE(m_folder.Tips("FilePos"), strFilePosBefore);
    }
}

} // namespace
} // namespace quillon
