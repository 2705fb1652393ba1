// The desktop program's start and end: the command line, one instance, the files it is given
// and those a later start hands over, the options loaded and saved, and a click's summary read
// by the real helper.
#include "ui/shell/ConverterApp.h"

#include "support/PdfWriter.h"
#include "ui/shell/PaneSplitter.h"
#include "ui/shell/WindowSettings.h"
#include "ui/support/RecordingMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace quillon {
namespace {

// One app starts from a settings folder that already sets Output Mode=1, and a second app given
// the same places must give way. A dropped three-page PDF's summary then shows its page count, and
// at exit the changed output mode is saved while the owner password is not written.
TEST(ConverterAppTest, StartsOnceShowsASummaryAndSavesItsOptions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Paths are built by appending names, so the trailing slash makes GetSettingsPath come out as
    // settingsDir followed by Settings.ini.
    const std::string settingsDir = dir.path().toStdString() + "/";
    std::ofstream(settingsDir + "Settings.ini") << "[Output Options]\nOutput Mode=1\n";
    const std::string pdfPath = test::WritePdf(settingsDir + "three.pdf", test::SimpleDoc(3));
    // The third place is the instance path; the second app below, given these same places, must
    // fail to start.
    const SAppPlaces places{QUILLON_ENGINE_DIR, settingsDir, dir.filePath(QStringLiteral("instance"))};

    CConverterApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("-Embedding")}, places));
    EXPECT_EQ(app.GetAppDir(), QUILLON_ENGINE_DIR);
    EXPECT_EQ(app.GetSettingsPath(), settingsDir + "Settings.ini");
    EXPECT_EQ(app.Options().m_nOutputMode, 1);
    CMainFrame* pFrame = app.MainWindow();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->windowTitle(), "Brackwater - Quillon 2.1");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pFrame));

    {
        // Kept in its own scope, so the second app is destroyed before the first carries on; its
        // start fails and it never makes a window.
        CConverterApp second;
        EXPECT_FALSE(second.InitInstance(SStartArguments(), places))
            << "a second start gives way to the first";
        EXPECT_EQ(second.MainWindow(), nullptr);
    }

    CConvertPanel& panel = pFrame->Panel();
    // The file is dropped, its row selected and its summary shown; the tab-led line is the
    // summary's page count for the three pages written above.
    panel.FileCommands().OnDropFiles({QString::fromStdString(pdfPath)});
    panel.FileList().selectRow(0);
    panel.ShowPdfSummary();
    EXPECT_TRUE(panel.Summary().toPlainText().contains("\tNumber of Pages: 3\n"))
        << panel.Summary().toPlainText().toStdString();

    // Options changed after start reach the file at ExitInstance, which returns the exit code it
    // is given: the saved file must hold Output Mode=0 and must not contain the text secret
    // anywhere.
    app.Options().m_nOutputMode = 0;
    app.Options().m_strOwnerPassword = "secret";
    pFrame->close();
    EXPECT_EQ(app.ExitInstance(0), 0);
    std::stringstream saved;
    saved << std::ifstream(settingsDir + "Settings.ini").rdbuf();
    EXPECT_NE(saved.str().find("Output Mode=0"), std::string::npos) << saved.str();
    EXPECT_EQ(saved.str().find("secret"), std::string::npos);
}

// notes.txt is written as a PDF like the others, yet it does not reach the list; the tree folder's
// files come after one.pdf, with t2 before t10.
TEST(ConverterAppTest, StartPathsReachTheListAndALaterStartHandsItsPathsToTheRunningWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string base = dir.path().toStdString() + "/";
    ASSERT_TRUE(QDir(dir.path()).mkpath("tree") && QDir(dir.path()).mkpath("later"));
    for (const char* szName : {"one.pdf", "tree/t2.pdf", "tree/t10.pdf", "notes.txt", "later/l.pdf"}) {
        test::WritePdf(base + szName, test::SimpleDoc(1));
    }
    const SAppPlaces places{QUILLON_ENGINE_DIR, base, dir.filePath(QStringLiteral("instance"))};
    // Runs ReadStartArguments with the given folder as the current one and restores the old folder
    // afterwards, so relative arguments resolve as if the program had been started in that folder.
    const auto fnFrom = [](const QString& strFolder, const QStringList& arrArguments) {
        const QString strOld = QDir::currentPath();
        QDir::setCurrent(strFolder);
        SStartArguments args = ReadStartArguments(arrArguments);
        QDir::setCurrent(strOld);
        return args;
    };

    test::CRecordingMessageBox messages;
    CConverterApp app(messages);
    ASSERT_TRUE(app.InitInstance(fnFrom(dir.path(), {"-Embedding", "one.pdf", "tree", "notes.txt"}), places));
    CConvertPanel& panel = app.MainWindow()->Panel();
    // The start's paths may arrive after InitInstance returns, so the test waits up to five
    // seconds for them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.Files().empty(); }, 5000));
    EXPECT_EQ(panel.Files(),
              (std::vector<std::string>{base + "one.pdf", base + "tree/t2.pdf", base + "tree/t10.pdf"}));

    {
        CConverterApp second;
        // A start from the later folder gives way to the running app and hands over l.pdf and
        // ../one.pdf; the running window adds l.pdf as the fourth file and reports one.pdf, under
        // its full path in base, in a single message.
        EXPECT_FALSE(second.InitInstance(fnFrom(dir.filePath("later"), {"l.pdf", "../one.pdf"}), places));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.Files().size() == 4; }, 5000));
    EXPECT_EQ(panel.Files().back(), base + "later/l.pdf");
    ASSERT_EQ(messages.Messages().size(), 1u); // one.pdf again, from the later start's folder
    EXPECT_EQ(messages.Messages()[0].strText,
              QString::fromStdString("File: " + base + "one.pdf have been imported!"));
    for (int nRow = 0; nRow < panel.FileList().GetRowCount(); ++nRow) {
        EXPECT_EQ(panel.FileList().GetRowCheck(nRow), 1) << nRow;
    }
    app.MainWindow()->close();
    app.ExitInstance(0);
}

// A stored options width counts only as plain digits from 0 to 16384. Section and key match
// regardless of case, and spaces around the key and value are ignored; a sign, a unit, a fraction,
// an empty value, a twenty-digit number, the wrong section or an empty file all give nothing.
TEST(ConverterAppTest, OptionsWidthIsAPlainNumberOfPixelsOrNothing)
{
    const struct {
        const char* szContent;
        std::optional<int> optWidth;
    } arrCases[] = {
        {"[Window]\nOptions Width=300\n", 300},
        {"[window]\noptions width =  280 \n", 280},
        {"[Window]\nOptions Width=0\n", 0}, // collapsed
        {"[Window]\nOptions Width=16384\n", 16384},
        {"[Window]\nOptions Width=16385\n", std::nullopt},
        {"[Window]\nOptions Width=-40\n", std::nullopt},
        {"[Window]\nOptions Width=+40\n", std::nullopt},
        {"[Window]\nOptions Width=300px\n", std::nullopt},
        {"[Window]\nOptions Width=3.5\n", std::nullopt},
        {"[Window]\nOptions Width=wide\n", std::nullopt},
        {"[Window]\nOptions Width=\n", std::nullopt},
        {"[Window]\nOptions Width=99999999999999999999\n", std::nullopt},
        {"[Output Options]\nOptions Width=300\n", std::nullopt},
        {"", std::nullopt},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("Settings.ini")).toStdString();
    for (const auto& c : arrCases) {
        // The temporary stream truncates the file and is destroyed at the end of the statement,
        // closing and flushing it before LoadOptionsWidth reads.
        std::ofstream(path) << c.szContent;
        EXPECT_EQ(LoadOptionsWidth(CIniFile(path)), c.optWidth) << c.szContent;
    }
}

// Read at start, written at exit with the options; a strange value leaves the default.
TEST(ConverterAppTest, OptionsWidthIsKeptBetweenStarts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string settingsDir = dir.path().toStdString() + "/";
    const std::string settingsPath = settingsDir + "Settings.ini";
    const SAppPlaces places{QUILLON_ENGINE_DIR, settingsDir, dir.filePath(QStringLiteral("instance"))};
    // fnStart returns the frame's options width once its window is exposed; fnExit closes the
    // window before ExitInstance, after which the file holds the width.
    const auto fnStart = [&](CConverterApp& app) {
        EXPECT_TRUE(app.InitInstance({QStringLiteral("-Embedding")}, places));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.MainWindow()));
        return app.MainWindow()->GetOptionsWidth();
    };
    const auto fnExit = [](CConverterApp& app) {
        app.MainWindow()->close();
        app.ExitInstance(0);
    };
    int nDefault = 0;
    {
        // -25 is not a valid width, so the first start uses the default, which must equal the
        // width of the right view's size hint.
        std::ofstream(settingsPath) << "[Window]\nOptions Width=-25\n";
        CConverterApp app;
        nDefault = fnStart(app);
        EXPECT_EQ(nDefault, app.MainWindow()->RightView().sizeHint().width());
        app.MainWindow()->SetOptionsWidth(nDefault + 37);
        fnExit(app);
    }
    std::stringstream saved;
    saved << std::ifstream(settingsPath).rdbuf();
    // The key must come directly after the [Window] header; with a default of 250, the file must
    // contain Options Width=287 on the next line.
    EXPECT_NE(saved.str().find("[Window]\nOptions Width=" + std::to_string(nDefault + 37) + "\n"),
              std::string::npos)
        << saved.str();
    {
        CConverterApp app;
        EXPECT_EQ(fnStart(app), nDefault + 37);
        CPaneSplitter& splitter = app.MainWindow()->Splitter();
        // The splitter's first pane takes what is left: a 900-pixel splitter with a 5-pixel handle
        // and 287 for the options leaves 608.
        EXPECT_EQ(splitter.sizes().first(), splitter.width() - splitter.handleWidth() - (nDefault + 37));
        fnExit(app);
    }
}

// A value outside the range named in the message gives one warning with an Ok button and the
// settings file's path as its informative text: 100 is below 160 MB, and 4294968 is above 86400
// seconds, while the in-range pair 60 and 160 gives none. Each case uses its own folder, so its
// instance path differs too.
TEST(ConverterAppTest, EngineLimitsOutOfRangeAreToldAtStartAndTheDefaultsUsed)
{
    const struct {
        const char* szEngine;
        const char* szText;
    } arrCases[] = {
        {"Memory Limit=100\n",
         "[Engine] Memory Limit must be a number from 160 to 4194304 (MB); the default is used."},
        {"File Timeout=4294968\n",
         "[Engine] File Timeout must be a number from 1 to 86400 (seconds); the default is used."},
        {"File Timeout=60\nMemory Limit=160\n", nullptr},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.szEngine);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string settingsDir = dir.path().toStdString() + "/";
        std::ofstream(settingsDir + "Settings.ini") << "[Engine]\n" << c.szEngine;
        test::CRecordingMessageBox messages;
        CConverterApp app(messages);
        ASSERT_TRUE(
            app.InitInstance({QStringLiteral("-Embedding")},
                             {QUILLON_ENGINE_DIR, settingsDir, dir.filePath(QStringLiteral("instance"))}));
        std::vector<test::SRecordedMessage> expected;
        if (c.szText != nullptr) {
            expected.push_back({c.szText, EMessageButtons::Ok, EMessageIcon::Warning,
                                QString::fromStdString(settingsDir + "Settings.ini")});
        }
        EXPECT_EQ(messages.Messages(), expected);
        app.MainWindow()->close();
        app.ExitInstance(0);
    }
}

// The frame is first set to its minimum size in the top-left corner of the screen's available
// area, where a box centred on the screen would not sit over the window's centre.
TEST(ConverterAppTest, MessageBoxesAreModalToTheMainWindowAndCentredOverIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string settingsDir = dir.path().toStdString() + "/";
    const QString strPdf =
        QString::fromStdString(test::WritePdf(settingsDir + "one.pdf", test::SimpleDoc(1)));
    CConverterApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("-Embedding")}, {QUILLON_ENGINE_DIR, settingsDir,
                                                                  dir.filePath(QStringLiteral("instance"))}));
    CMainFrame* pFrame = app.MainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pFrame));
    // In a corner of the screen, where a box centred over the screen is not centred over the window.
    pFrame->setGeometry(QRect(pFrame->screen()->availableGeometry().topLeft(), pFrame->minimumSize()));

    // What the answerer saw of the first box: its parent, whether it is modal, and its frame's
    // centre.
    struct {
        bool bSeen = false;
        QWidget* pParent = nullptr;
        bool bModal = false;
        QPoint ptCentre;
    } seen;
    QTimer answerer;
    // The second drop of the same file shows a box while the drop is still running; the timer
    // fires every 10 ms, and once a message box is the active modal widget it stops, records the
    // box and clicks Ok so the drop can return.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answerer.stop();
            seen = {true, pBox->parentWidget(), pBox->isModal(), pBox->frameGeometry().center()};
            pBox->button(QMessageBox::Ok)->click();
        }
    });
    answerer.start(10);
    pFrame->Panel().FileCommands().OnDropFiles({strPdf});
    pFrame->Panel().FileCommands().OnDropFiles({strPdf}); // "have been imported!"

    ASSERT_TRUE(seen.bSeen);
    EXPECT_EQ(seen.pParent, pFrame);
    EXPECT_TRUE(seen.bModal);
    // The box's centre may differ from the frame's by at most 2 pixels, summed over x and y.
    const QPoint ptOff = seen.ptCentre - pFrame->frameGeometry().center();
    EXPECT_LE(ptOff.manhattanLength(), 2) << ptOff.x() << "," << ptOff.y();
    pFrame->close();
    app.ExitInstance(0);
}

} // namespace
} // namespace quillon
